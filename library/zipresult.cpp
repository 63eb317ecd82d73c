/*
 * Turns ZipResult codes into fixed English messages and copies a message into a caller's buffer,
 * cutting it to fit.
 */
#include <cstring>

#include "library/ziphandle.h"

const char *ZipResultText(ZipResult code)
{
    // Each listed code has its own literal; any other value, such as a cast integer, gets the
    // default text.
    switch (code) {
    case kZipOk:
        return "Success";
    case kZipCannotDuplicate:
        return "Culdn't duplicate handle";
    case kZipCannotOpen:
        return "Couldn't create/open file";
    case kZipNoMemory:
        return "Failed to allocate memory";
    case kZipWriteError:
        return "Error writing to file";
    case kZipNotFound:
        return "File not found in the zipfile";
    case kZipMoreData:
        return "Still more data to unzip";
    case kZipCorrupt:
        return "Zipfile is corrupt or not a zipfile";
    case kZipReadError:
        return "Error reading file";
    case kZipPassword:
        return "Correct password required";
    case kZipArguments:
        return "Caller: faulty arguments";
    case kZipNotMemory:
        return "Caller: can only get memory of a memory zipfile";
    case kZipMemoryFull:
        return "Caller: not enough space allocated for memory zipfile";
    case kZipEarlierError:
        return "Caller: there was a previous error";
    case kZipEnded:
        return "Caller: additions to the zip have already been ended";
    case kZipSizeWrong:
        return "Zip-bug: the anticipated size turned out wrong";
    case kZipPartlyUnzipped:
        return "Caller: the file had already been partially unzipped";
    case kZipWrongKind:
        return "Caller: mixing creation and opening of zip";
    case kZipNotInitialised:
        return "Zip-bug: internal initialisation not completed";
    case kZipCannotSeek:
        return "Zip-bug: trying to seek the unseekable";
    case kZipSizeChanged:
        return "Zip-bug: tried to change mind, but not allowed";
    case kZipFlateError:
        return "Zip-bug: an internal error during flation";
    default:
        return "unknown zip result code";
    }
}

// Returns the full length of text whatever fits, so a caller sees truncation when the result is at
// least size. With a null buffer or size 0 nothing is written, which lets a caller ask for the
// length first and then provide length + 1 bytes.
unsigned CopyZipResultText(const char *text, char *buffer, unsigned size)
{
    unsigned length = unsigned(std::strlen(text));
    if (buffer == nullptr || size == 0)
        return length;
    // Leaves room for the terminator: a 24-character text with size 10 copies 9 characters, puts
    // the null at index 9 and still returns 24.
    unsigned copied = length < size - 1 ? length : size - 1;
    std::memcpy(buffer, text, copied);
    buffer[copied] = '\0';
    return length;
}
