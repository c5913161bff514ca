// Helpers of the window tests: the sound ids that reach the wave banks, and
// still sets made in memory for image buttons and still sprites.
#pragma once

#include <string.h>

#include <vector>

#include "data/SoundEffects.h"
#include "sound/SoundManager.h"
#include "ui/StillCache.h"

// Records the sound ids that reach the wave banks.
class CSoundRecorder : public CSoundManager
{
public:
    std::vector<int> m_ids;

    // Takes the place of the sound-effect output until Remove.
    void Install()
    {
        m_previous = GetSoundEffectOutput();
        SetSoundEffectOutput(this);
        SetRunning(TRUE);
    }
    void Remove() { SetSoundEffectOutput(m_previous); }

protected:
    BOOL StartPlay(EPlayKind, const SSoundPlay& play, float, float, float) override
    {
        m_ids.push_back(play.bank * 256 + play.index);
        return TRUE;
    }

private:
    ISoundEffectOutput* m_previous = NULL;
};

// A still set made in memory (the memory set's index record and picture
// blobs), standing in a slot of the still-set table for one test.
class CMemoryStills
{
public:
    struct SPicture
    {
        UINT group;
        UINT number;
        int width;
        int height;
        DWORD argb;
    };
    enum { kMemorySet = 9, kRecordBytes = 804, kMaxPictures = 16 };

    CMemoryStills(int slot, const std::vector<SPicture>& pictures) : m_slot(slot)
    {
        m_previous = GetStillSets()[slot];
        m_made = m_cache.Init(GetStillSetDescriptor(kMemorySet), TRUE) && Fill(pictures);
        GetStillSets()[slot] = &m_cache;
    }
    ~CMemoryStills() { GetStillSets()[m_slot] = m_previous; }
    BOOL IsMade() const { return m_made; }
    CStillCache* Get() { return &m_cache; }

private:
    static void Put(std::vector<BYTE>& out, size_t at, int value) { memcpy(&out[at], &value, 4); }

    BOOL Fill(const std::vector<SPicture>& pictures)
    {
        if (pictures.size() > kMaxPictures)
            return FALSE;
        std::vector<BYTE> record(kRecordBytes, 0);
        const size_t header = 12, items = header + 24, images = items + kMaxPictures * 20;
        const int count = static_cast<int>(pictures.size());
        const int header_words[6] = {count, 1, 64, 64, count, 1};
        for (int i = 0; i < 6; ++i)
            Put(record, header + 4 * i, header_words[i]);
        for (int i = 0; i < count; ++i)
        {
            const SPicture& p = pictures[i];
            const int item[5] = {static_cast<int>(p.group), static_cast<int>(p.number), i, p.width, p.height};
            const int image[7] = {i, p.width, p.height, 0, 0, p.width * p.height * 4, 0};
            for (int k = 0; k < 5; ++k)
                Put(record, items + 20 * i + 4 * k, item[k]);
            for (int k = 0; k < 7; ++k)
                Put(record, images + 28 * i + 4 * k, image[k]);
        }
        if (!m_cache.Rebuild(record.data(), kRecordBytes))
            return FALSE;
        for (const SPicture& p : pictures)
        {
            std::vector<BYTE> blob(8 + p.width * p.height * 4);
            for (int i = 0; i < p.width * p.height; ++i)
                memcpy(&blob[8 + 4 * i], &p.argb, 4);
            if (m_cache.AcquireImageFromBlob(p.group, p.number, blob.data(), static_cast<UINT>(blob.size())) == NULL)
                return FALSE;
        }
        return TRUE;
    }

    int m_slot;
    CStillCache m_cache;
    CStillCache* m_previous;
    BOOL m_made = FALSE;
};
