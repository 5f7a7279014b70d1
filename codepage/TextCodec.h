#pragma once
// The one place where text turns from the files' 8-bit bytes into what the screen shows and
// back. The files hold the Windows-1250 code page (the ANSI code page of a Romanian Windows
// desktop). Every byte 0 to 255 has a character, so decoding never loses anything; encoding
// accepts only what the code page holds, after turning the comma-below letters that Romanian
// keyboards on Linux type into the cedilla letters the code page has. It needs Qt Core only, so
// that the window and the command-line companion share it; the text boxes' validator lives with
// the window.

#include <QString>
#include <optional>
#include <string>
#include <string_view>

namespace TextCodec {

QString ToScreen(std::string_view bytes);

// The bytes for a text, or nothing when it holds a character the code page cannot hold.
std::optional<std::string> FromScreen(const QString& text);

// The text with the comma-below letters replaced by their cedilla twins.
QString WithCedillas(QString text);

// The text without C0 control characters (0x00 to 0x1F: CR, LF, tab, Ctrl-Z and the rest) and
// DEL. `cursor`, a position in the text, moves back by those removed before it.
QString WithoutControlCharacters(QString text, int& cursor);

bool CanStore(const QString& text);

// The code page's byte for one character (a comma-below letter is not turned here), or nothing.
std::optional<unsigned char> ByteFor(char32_t c);

// The UTF-8 form of one stored byte (one to three octets), with no QString in between, for
// writers that produce UTF-8 files.
std::string_view Utf8Of(unsigned char byte);

}  // namespace TextCodec
