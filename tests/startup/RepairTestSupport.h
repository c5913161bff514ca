// What the repair and start-up check tests share: the test peer's ports and
// transcript (the fixture names its ready file in MRV_PEER_READY), and the
// folders the tests make.
#pragma once

#include <windows.h>

#include <string>
#include <vector>

// A port of the peer's ready file ("http", "login", ...); 0 when missing.
int PeerPort(const std::string& name);
// The transcript file keeps every event of the peer's run: a test marks where
// its own events begin.
void MarkPeerTranscript();
// The lines of the peer's JSON transcript after the mark that contain every
// one of the texts.
std::vector<std::string> PeerTranscriptLines(const std::vector<std::string>& texts);
// A fresh empty folder under the test's temporary folder, with a trailing
// backslash.
std::string MakeTestFolder(const std::string& name);
void RemoveTestFolder(const std::string& folder);
bool FileExists(const std::string& path);
std::string ReadFileBytes(const std::string& path);
void WriteFileBytes(const std::string& path, const std::string& bytes);
