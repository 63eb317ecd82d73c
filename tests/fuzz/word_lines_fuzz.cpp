// Feeds arbitrary bytes to the vocabulary import's line reader as a word file and checks it
// against a plain split of the same bytes: one result per line (CR, LF and CR LF end lines),
// every word bounded, trimmed and free of control characters, and a second reading the same; the
// file's kind told alike from any pieces, and the words read as UTF-8 bounded and clean too.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>
#include <vector>

#include <unistd.h>

#include "platform/core/paths.h"
#include "platform/core/textchecks.h"
#include "vocabulary/wordimport.h"

namespace {

constexpr size_t kMaxInput = 1 << 16;

// A word file of this process's own in the temporary folder, removed at exit.
struct TempWordFile
{
    TempWordFile()
        : path(std::filesystem::temp_directory_path()
               / ("quill-word-lines-fuzz-" + std::to_string(getpid()) + ".txt"))
    {}
    ~TempWordFile() { std::filesystem::remove(path); }
    const std::filesystem::path path;
};

const std::filesystem::path &WordFile()
{
    static const TempWordFile file;
    return file.path;
}

// The lines of the bytes, split the plain way.
std::vector<std::string> SplitLines(const std::string &text)
{
    std::vector<std::string> lines;
    std::string line;
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '\r' && text[i] != '\n') {
            line += text[i];
            continue;
        }
        if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n')
            ++i;
        lines.push_back(line);
        line.clear();
    }
    if (!text.empty() && text.back() != '\r' && text.back() != '\n')
        lines.push_back(line);
    return lines;
}

std::vector<std::pair<CWordLineReader::Line, std::string>> ReadAll(CWordLineReader &reader)
{
    std::vector<std::pair<CWordLineReader::Line, std::string>> results;
    CString strWord;
    for (CWordLineReader::Line line; (line = reader.Next(strWord)) != CWordLineReader::Line::End;) {
        if (line == CWordLineReader::Line::Failed)
            std::abort();
        results.emplace_back(line, line == CWordLineReader::Line::Word ? strWord.GetString() : "");
    }
    return results;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size > kMaxInput)
        return 0;
    const std::string text(reinterpret_cast<const char *>(data), size);
    std::ofstream(WordFile(), std::ios::binary | std::ios::trunc) << text;
    CWordLineReader reader;
    if (!reader.Open(FromOsPath(WordFile().string())))
        std::abort();
    const auto results = ReadAll(reader);
    const std::vector<std::string> lines = SplitLines(text);
    if (results.size() != lines.size())
        std::abort();
    for (size_t i = 0; i < lines.size(); ++i) {
        CString strTrimmed(lines[i].data(), int(lines[i].size()));
        strTrimmed.Trim();
        const bool bRefused =
            lines[i].size() > size_t(kMaxWordLineBytes) || HasControlCharacter(strTrimmed);
        const CWordLineReader::Line expected = bRefused ? CWordLineReader::Line::Refused
                                               : strTrimmed.GetLength() < 2
                                                   ? CWordLineReader::Line::Empty
                                                   : CWordLineReader::Line::Word;
        if (results[i].first != expected)
            std::abort();
        if (expected == CWordLineReader::Line::Word) {
            strTrimmed.Replace("'", "*");
            if (results[i].second != strTrimmed.GetString())
                std::abort();
        }
    }
    if (!reader.Rewind() || ReadAll(reader) != results)
        std::abort();

    // The file's kind is the same whatever pieces its bytes come in; read as UTF-8, every word
    // is still bounded, trimmed and free of control characters.
    CWordFileCensus whole, pieces;
    whole.Add(text);
    for (size_t i = 0; i < text.size(); i += 7)
        pieces.Add(std::string_view(text).substr(i, 7));
    if (pieces.Verdict() != whole.Verdict() || reader.Census().Verdict() != whole.Verdict())
        std::abort();
    if (!reader.Rewind())
        std::abort();
    reader.ReadAsUtf8();
    for (const auto &[line, word] : ReadAll(reader)) {
        CString strWord(word.data(), int(word.size()));
        if (line == CWordLineReader::Line::Word
            && (word.size() < 2 || word.size() > size_t(kMaxWordLineBytes)
                || HasControlCharacter(strWord) || strWord != CString(strWord).Trim()))
            std::abort();
    }
    return 0;
}
