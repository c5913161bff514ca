// Makes sure at start-up that WinSock 1.1 can be used: loads "wsock32.dll"
// at run time, resolves its functions and starts it. The library stays loaded.
#pragma once

#include <winsock2.h>

// 0, or 10045 when the library or a function is missing, 10092 when it does
// not offer 1.1, or the error of WSAStartup. A second call returns at once.
int LoadWinsock(WSADATA* data);
