/*
 * Turns a numeric failure code into the text an exception carries, by searching a small constant
 * table once, while the error is being constructed.
 */
#include "store/InOutError.h"

#include <algorithm>
#include <iterator>

#include "store/FileSystem.h"

namespace {

struct MessageRow {
    int code;
    const char* text;
};

// The codes that have words of their own; every other code is shown by its number.
constexpr MessageRow kMessages[] = {
    {kErrorFileNotFound, "File not found"},
    {kErrorPathNotFound, "Invalid filename"},
    {kErrorTooManyOpenFiles, "Too many open files"},
    {kErrorAccessDenied, "File access denied"},
    {kErrorReadBeyondEnd, "Read beyond end of file"},
    {kErrorDiskWriteFailed, "Disk full"},
    {kErrorInvalidNumber, "Invalid numeric input"},
    {kErrorControlCharacter, "Control character in a field"},
};

}  // namespace

// The base class is built before m_code is set, which works because MessageFor is static and takes
// the code as its argument.
EInOutError::EInOutError(int code) : std::runtime_error(MessageFor(code)), m_code(code) {}

std::string EInOutError::MessageFor(int code) {
    const auto* row = std::find_if(std::begin(kMessages), std::end(kMessages),
                                   [code](const MessageRow& r) { return r.code == code; });
    if (row != std::end(kMessages)) {
        return row->text;
    }
    // Code 103, closing a closed handle, has no row and so gives "I/O error 103".
    return "I/O error " + std::to_string(code);
}
