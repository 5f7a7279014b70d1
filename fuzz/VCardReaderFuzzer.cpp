// A libFuzzer target for the vCard reader: the input's first byte chooses --nearest and
// --truncate, the rest is the file. The reader must refuse the file (EFormatError) or read it,
// and every field it returns must pass the import's rules only as a storable field.
#include <cstddef>
#include <cstdint>

#include "formats/VCardReader.h"
#include "fuzz/ReaderCheck.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) {
        return 0;
    }
    const QByteArrayView file(reinterpret_cast<const char*>(data) + 1,
                              static_cast<qsizetype>(size - 1));
    try {
        CheckStorable(VCardReader::Read(file), data[0]);
    } catch (const EFormatError& error) {
        if (error.Line() < 1) {
            FailReaderCheck("a refusal names no line");
        }
    }
    return 0;
}
