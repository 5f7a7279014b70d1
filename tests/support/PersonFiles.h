#pragma once
// The four person files as a test sets them up and looks at them: written from a table of
// persons or from raw bytes, read back as bytes (telling a missing file from an empty one),
// and loaded through the person table. Needs the store library.

#include <array>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "store/PersonTable.h"
#include "tests/support/TempFolder.h"

// One person's four fields, or the four files' bytes, in kPersonFiles order: surname, given
// name, phone, mail.
using PersonFields = TPersonFields;
using PersonFileBytes = std::array<std::string, kPersonFileCount>;
// What the four files hold; nullopt where there is no regular file (missing, a pipe, a device).
using PersonFileState = std::array<std::optional<std::string>, kPersonFileCount>;

// The bytes of four files that hold `persons` in step, each line ended by CR LF.
inline PersonFileBytes BytesOf(const std::vector<PersonFields>& persons) {
    PersonFileBytes bytes;
    for (const PersonFields& person : persons) {
        for (std::size_t f = 0; f < bytes.size(); ++f) {
            bytes[f] += person[f] + "\r\n";
        }
    }
    return bytes;
}

// Writes the four files' exact bytes below the folder, making the database folder.
inline void WritePersonFiles(const TempFolder& folder, const PersonFileBytes& bytes) {
    for (std::size_t f = 0; f < bytes.size(); ++f) {
        folder.Write(kPersonFiles[f], bytes[f]);
    }
}

inline void WritePersons(const TempFolder& folder, const std::vector<PersonFields>& persons) {
    WritePersonFiles(folder, BytesOf(persons));
}

inline PersonFileState ReadPersonFiles(const TempFolder& folder) {
    PersonFileState state;
    for (std::size_t f = 0; f < state.size(); ++f) {
        std::error_code error;
        if (std::filesystem::is_regular_file(folder.Path() / kPersonFiles[f], error)) {
            state[f] = folder.Read(kPersonFiles[f]);
        }
    }
    return state;
}

// The persons a load of the table finds, each as its four fields.
inline std::vector<PersonFields> LoadPersons(FileSystem& fileSystem = FileSystem::Default()) {
    PersonTable table(fileSystem);
    table.LoadDatabase();
    std::vector<PersonFields> persons;
    for (std::size_t k = 1; k <= table.PersonCount(); ++k) {
        persons.push_back(FieldsOf(table.Slot(k)));
    }
    return persons;
}
