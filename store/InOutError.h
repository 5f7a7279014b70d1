#pragma once
// The error every failed line-file operation raises: a numeric code (a Windows system error
// code, or one of the line-file layer's own) and the message the code selects. It does no
// reporting of its own; the window's error report shows the message.

#include <stdexcept>
#include <string>

class EInOutError : public std::runtime_error {
  public:
    explicit EInOutError(int code);

    int Code() const noexcept { return m_code; }

    // The message shown for a code: the fixed texts of the well-known codes, "I/O error N" else.
    static std::string MessageFor(int code);

  private:
    int m_code;
};

// Raises EInOutError for a file layer's answer that is not 0.
inline void RaiseIfFailed(int code) {
    if (code != 0) {
        throw EInOutError(code);
    }
}

// The line-file layer's own codes: a read past the end, a write that did not fit, a handle used
// in the wrong state, a number that cannot be read, and a text to be stored that holds a control
// character. The first two are not raised today but keep their messages for a file layer that
// reports them.
inline constexpr int kErrorReadBeyondEnd = 100;
inline constexpr int kErrorDiskWriteFailed = 101;
inline constexpr int kErrorCloseWhenClosed = 103;
inline constexpr int kErrorNotOpenForReading = 104;
inline constexpr int kErrorNotOpenForWriting = 105;
inline constexpr int kErrorInvalidNumber = 106;
inline constexpr int kErrorControlCharacter = 107;
