// The word checkers' inspector: checks per second of a 100-character text
// against 5,000 words (half Latin, half Hangul), with and without a masked
// copy, next to a plain search of each word in the same text (wcsstr per
// word, no normalisation or token rule) measured in the same run, with the
// ratio. The text holds none of the words, so every word is searched.
#include <cstdio>
#include <cwchar>
#include <string>
#include <vector>

#include "bench/support/BenchMeasure.h"
#include "data/text/TextInspector.h"

namespace
{
const int kWords = 5000;
const int kTextLength = 100;
const double kMinRunMs = 300.0;
const int kRounds = 3;

struct SRandom
{
    UINT state;
    UINT Next(UINT range)
    {
        state = state * 1103515245u + 12345u;
        return (state >> 16) % range;
    }
};

std::wstring MakeWord(SRandom& random, BOOL hangul)
{
    std::wstring word;
    const UINT length = hangul ? 2 + random.Next(3) : 3 + random.Next(6);
    for (UINT k = 0; k < length; ++k)
        word += hangul ? static_cast<WCHAR>(0xAC00 + random.Next(2000)) : static_cast<WCHAR>(L'A' + random.Next(26));
    return word;
}

// Latin words in small letters and Hangul runs, separated by spaces.
std::wstring MakeText(SRandom& random)
{
    std::wstring text;
    while (text.size() < static_cast<size_t>(kTextLength))
    {
        const BOOL hangul = random.Next(2) == 0;
        std::wstring word = MakeWord(random, hangul);
        for (WCHAR& c : word)
            if (!hangul)
                c = static_cast<WCHAR>(c - L'A' + L'a');
        text += word;
        text += L' ';
    }
    text.resize(kTextLength);
    return text;
}

// Runs the step until kMinRunMs passed; returns runs per second.
template <class F>
double RunsPerSecond(F step, int* runs)
{
    int n = 0;
    const double start = NowMs();
    double elapsed = 0.0;
    do
    {
        for (int k = 0; k < 50; ++k)
            step();
        n += 50;
        elapsed = NowMs() - start;
    } while (elapsed < kMinRunMs);
    *runs = n;
    return n * 1000.0 / elapsed;
}
}  // namespace

int main()
{
    SRandom random = {20261217u};
    std::vector<std::wstring> words;
    for (int w = 0; w < kWords; ++w)
        words.push_back(MakeWord(random, w % 2 == 1));
    CTextInspector inspector;
    inspector.Reserve(kWords);
    for (const std::wstring& word : words)
        inspector.AddWord(word.c_str());

    // A text that holds none of the words, by either search.
    std::wstring text;
    for (;;)
    {
        text = MakeText(random);
        if (!inspector.Check(text.c_str(), NULL))
            continue;
        BOOL plainHit = FALSE;
        for (const std::wstring& word : words)
            plainHit = plainHit || wcsstr(text.c_str(), word.c_str()) != NULL;
        if (!plainHit)
            break;
    }

    std::vector<WCHAR> masked(text.size() + 1);
    volatile int sink = 0;
    auto check = [&] { sink += inspector.Check(text.c_str(), NULL); };
    auto maskedCheck = [&] { sink += inspector.Check(text.c_str(), masked.data()); };
    auto plainSearch = [&] {
        int hits = 0;
        for (const std::wstring& word : words)
            hits += wcsstr(text.c_str(), word.c_str()) != NULL;
        sink += hits;
    };
    // Rounds take turns, so that a busy moment of the machine falls on all
    // three; each figure is its best round.
    double checks = 0.0, maskedChecks = 0.0, plain = 0.0;
    int checkRuns = 0, maskRuns = 0, plainRuns = 0, runs = 0;
    for (int round = 0; round < kRounds; ++round)
    {
        double rate = RunsPerSecond(check, &runs);
        if (rate > checks)
            checks = rate, checkRuns = runs;
        rate = RunsPerSecond(maskedCheck, &runs);
        if (rate > maskedChecks)
            maskedChecks = rate, maskRuns = runs;
        rate = RunsPerSecond(plainSearch, &runs);
        if (rate > plain)
            plain = rate, plainRuns = runs;
    }

    printf("text inspector: %d words (%u stored), %d-character text\n", kWords, inspector.GetCount(), kTextLength);
    printf("inspector check:          %10.0f checks/s (best round: %d runs)\n", checks, checkRuns);
    printf("inspector masked check:   %10.0f checks/s (best round: %d runs)\n", maskedChecks, maskRuns);
    printf("plain search (anchor):    %10.0f checks/s (best round: %d runs, wcsstr of each word)\n", plain, plainRuns);
    printf("ratio inspector / plain:  %.2f (masked %.2f)\n", checks / plain, maskedChecks / plain);
    return 0;
}
