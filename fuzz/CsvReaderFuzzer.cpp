// A libFuzzer target for the CSV reader: the input's first byte chooses --nearest and
// --truncate, the rest is the file. The reader must refuse the file (EFormatError) or read it,
// and every field it returns must pass the import's rules only as a storable field.
#include "formats/CsvReader.h"
#include "fuzz/ReaderCheck.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    return FuzzReader(data, size, [](QByteArrayView file) { return CsvReader::Read(file).persons; });
}
