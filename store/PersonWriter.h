#pragma once
// Adds one person to the four person files, or erases them all, so that the four files always
// change together: every file is opened and locked before any is changed, and a failure
// part-way puts every file back as it was before it raises EInOutError. It does not touch the
// person table: the next load reads the files afresh.
//
// The surname file decides where a person stands. An add puts the new person on the line
// after the surname file's last one in all four files: a companion file that a crash left
// shorter is first filled with empty lines, and a last line without line end is ended first.
// The surname file grows first and shrinks last, each file on the disk before the next one is
// touched, so that a crash at any point never leaves a companion longer than the surname file.

#include <array>
#include <string>

#include "store/FileSystem.h"

enum class TAddResult { Added, DatabaseFull };

class PersonWriter {
  public:
    explicit PersonWriter(FileSystem& fileSystem = FileSystem::Default());

    // The four fields as stored bytes, in kPersonFiles order (surname, given name, phone, mail).
    // Written exactly as given: no trimming, no length check, an empty text is an empty line.
    // A surname file that already holds MaxPersons persons is full: nothing is written.
    TAddResult Add(const std::array<std::string, 4>& fields);

    // Empties the four person files; a missing one is made, empty.
    void EraseAll();

  private:
    FileSystem& m_fileSystem;
};
