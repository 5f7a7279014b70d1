#pragma once
// One change of the four person files, all or nothing: it takes the files and their locks,
// writes the rollback journal, makes each file's change, puts the files on the disk and
// commits by removing the journal, or puts every touched file back. The files are held,
// locked against every other opener, from before the first read until the change is final or
// put back. A failure before the commit puts back every file already touched, the last touched
// first, through the handles it holds, and raises the failure; when a file cannot be put back,
// the journal stays, so that the next command of the store rolls the files back from it.
//
// It decides nothing about what a change writes: its callers (an add, a batch add, an erase,
// a set of edits) read the files through it, say what each file's undo is and what to write.

#include <cstddef>
#include <span>
#include <string>
#include <vector>

#include "store/FileSystem.h"
#include "store/HeldFile.h"
#include "store/RollbackJournal.h"

class PersonChange {
  public:
    explicit PersonChange(FileSystem& fileSystem);
    ~PersonChange();

    PersonChange(const PersonChange&) = delete;
    PersonChange& operator=(const PersonChange&) = delete;

    HeldFile& operator[](std::size_t i) { return m_files[i]; }

    // Holds the four files, then rolls back what a crash left behind. A file that is missing
    // is an error unless `missingAllowed`; then it stays closed, for the change to make.
    void Hold(bool missingAllowed);

    // Writes the journal and puts it on the disk, with its name in the folder. It is made only
    // where none is, and locked before it has a byte: a recovering command takes the person
    // files first, which this command holds, so it never finds the journal unlocked meanwhile.
    // A failure leaves no journal that could undo anything: no person file has changed yet.
    void WriteJournal(const std::vector<TJournalEntry>& entries);

    // Makes the missing file, which then counts as touched.
    void Create(std::size_t i);

    // Makes `change(file, index)` to each file in `order`, then puts each on the disk in the
    // same order, and the folder too when a file was made. The journal undoes any mix of
    // changed and unchanged files, so no file waits for the disk before the next one changes,
    // and the disk can take several files' changes at once.
    template <typename Change>
    void Apply(std::span<const std::size_t> order, Change&& change) {
        for (const std::size_t i : order) {
            Touch(i);
            CheckChange(change(m_files[i], i));
        }
        SyncAll(order);
    }

    // The commit point: the journal's removal, on the disk. From there on the change is final,
    // and a file that fails to close changes nothing of it.
    void Commit();

  private:
    void Touch(std::size_t i);
    void SyncAll(std::span<const std::size_t> order);
    void CheckChange(int code);
    [[noreturn]] void PutBackAndRaise(int code);
    int MakeJournal();
    bool RemakeJournal();
    void DropJournal() noexcept;
    void CloseJournal() noexcept;

    FileSystem& m_fileSystem;
    TPersonHandles m_files;
    std::vector<std::size_t> m_touched;
    std::string m_journalBytes;
    int m_journal = -1;
    bool m_journalMade = false;   // this command made the journal under its name
    bool m_journalWhole = false;  // all its bytes were written
};
