#pragma once
// Adds persons to the four person files, erases them all, or applies a set of edits (adds,
// replacements and removals at once), so that the four files always change together: every
// file is opened and locked before any is read, and stays held until the change is final or
// put back. Before the first byte of a person file changes, a rollback journal in the database
// folder says how to undo the change; its removal is the point where the change becomes final.
// A failure before that puts every file back, through the handles it holds, before it raises
// EInOutError; a crash is rolled back from the journal by the next load, add or erase. It does
// not touch the person table: the next load reads the files afresh.
//
// The surname file decides where a person stands. An add puts the new person on the line
// after the surname file's last one in all four files: a companion file that a crash left
// shorter is first filled with empty lines, a last line without line end is ended first, and a
// companion with more lines gets the new line inserted there, its extra lines kept after it.
// The surname file grows first and shrinks last.

#include <vector>

#include "store/FileSystem.h"
#include "store/PersonEdits.h"
#include "store/PersonRecord.h"

enum class TAddResult { Added, DatabaseFull };

class PersonWriter {
  public:
    explicit PersonWriter(FileSystem& fileSystem = FileSystem::Default());

    // Adds one person after the last stored one. The fields are written exactly as given: no
    // trimming, no length check, an empty text is an empty line. A surname file that already
    // holds MaxPersons persons is full: nothing is written. A field holding a control character
    // (0x00 to 0x1F, 0x7F) would break the files' lines, so it is refused with
    // kErrorControlCharacter before any file is touched.
    TAddResult Add(const TPersonFields& fields);

    // Adds all persons after the last stored one, in order, in one all-or-nothing step: one
    // MaxPersons check (stored + new > MaxPersons is DatabaseFull, nothing written), one write
    // of each file, one put-back on any failure. An empty list changes nothing and is Added.
    // Fields are checked as Add checks them, all before any file is touched.
    TAddResult AddMany(const std::vector<TPersonFields>& persons);

    // Empties the four person files; a missing one is made, empty.
    void EraseAll();

    // Stores the replacements, removals and additions in one all-or-nothing step, one journal
    // for all of them. A replacement puts the new fields on its line of every file, a removal
    // takes that line out of every file (the lines after it move up), and the additions go
    // after the last stored person as AddMany puts them; every other byte stays as it was.
    // Each replacement and removal names the fields its line holds, read as a load reads them
    // (the first FieldWidth characters, empty past a shorter companion's end or its Ctrl-Z):
    // if one line does not hold them or does not exist, nothing is written and the answer is
    // Changed. More than MaxPersons persons after the change is DatabaseFull, nothing written.
    // New fields are checked as Add checks them, and a line named twice is refused with
    // kErrorInvalidParameter, both before any file is touched. No edit at all is Applied and
    // touches no file, and neither does a file the edits leave as it was.
    TEditResult ApplyEdits(const TPersonEdits& edits);

  private:
    FileSystem& m_fileSystem;
};
