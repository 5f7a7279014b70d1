#pragma once
// A stored person as the writers take it: the four fields in the person files' order, exactly
// as stored (blanks included), either as the files' code-page bytes or as UTF-8 text. The texts
// are views: the caller keeps them alive while a writer runs, so that an export of many persons
// needs no allocation per field.

#include <array>
#include <cstddef>
#include <string_view>
#include <vector>

#include "formats/ImportedPerson.h"

using ExportedPerson = std::array<std::string_view, kFieldCount>;

// How the bytes of an ExportedPerson's fields are to be read.
enum class FieldEncoding {
    Utf8,      // already the UTF-8 the files are written in
    CodePage,  // the person files' own bytes, turned into UTF-8 as they are written
};

// Persons as a writer reads them, one at a time: `count` of them, person `i` (from 0) being
// `at(context, i)`. A caller hands over its own table this way, read where it is kept, so that
// an export needs no list of every person first.
struct PersonSource {
    std::size_t count = 0;
    const void* context = nullptr;
    ExportedPerson (*at)(const void* context, std::size_t i) = nullptr;

    // The persons of a list, which the caller keeps alive while a writer runs.
    static PersonSource Of(const std::vector<ExportedPerson>& persons) {
        return {persons.size(), &persons, [](const void* list, std::size_t i) {
                    return (*static_cast<const std::vector<ExportedPerson>*>(list))[i];
                }};
    }
};
