#include "store/PersonChange.h"

#include <algorithm>
#include <cstdint>
#include <utility>

#include "store/InOutError.h"

PersonChange::PersonChange(FileSystem& fileSystem)
    : m_fileSystem(fileSystem), m_files(PersonHandles(fileSystem)) {}

PersonChange::~PersonChange() {
    CloseJournal();
}

void PersonChange::Hold(bool missingAllowed) {
    for (HeldFile& file : m_files) {
        const int code = file.OpenExisting();
        if (code != kErrorFileNotFound) {
            RaiseIfFailed(code);
        }
    }
    // Even with a file missing the leftover goes: a crashed erase may have been about to make
    // that file. A rollback removes a file its change made, missing again as before.
    RollBackLeftover(m_fileSystem, m_files);
    if (!missingAllowed) {
        for (const HeldFile& file : m_files) {
            if (!file.IsOpen()) {
                throw EInOutError(kErrorFileNotFound);
            }
        }
    }
}

void PersonChange::WriteJournal(const std::vector<TJournalEntry>& entries) {
    m_journalBytes = EncodeJournal(entries);
    if (const int code = MakeJournal()) {
        DropJournal();
        throw EInOutError(code);
    }
}

void PersonChange::Create(std::size_t i) {
    Touch(i);
    CheckChange(m_files[i].Create());
}

void PersonChange::Commit() {
    CheckChange(m_fileSystem.Remove(kJournalFile));
    if (const int code = m_fileSystem.SyncFolder(FolderOf(kJournalFile))) {
        // The removal might not last: a crash could bring the journal back, and with it a
        // rollback of a change reported done. So the journal is made again and the change put
        // back as after any failure. Where the disk will not even take the journal's bytes, the
        // change stands: every person file holds it and is on the disk, and a torn journal left
        // behind undoes nothing.
        CloseJournal();
        m_journalMade = false;
        if (RemakeJournal()) {
            PutBackAndRaise(code);
        }
    }
    for (HeldFile& file : m_files) {
        file.Settle();
    }
    CloseJournal();
    for (HeldFile& file : m_files) {
        file.Close();  // the change stands whatever a close answers
    }
}

void PersonChange::Touch(std::size_t i) {
    if (std::find(m_touched.begin(), m_touched.end(), i) == m_touched.end()) {
        m_touched.push_back(i);
    }
}

void PersonChange::SyncAll(std::span<const std::size_t> order) {
    for (const std::size_t i : order) {
        CheckChange(m_files[i].Sync());
    }
    if (std::any_of(m_files.begin(), m_files.end(),
                    [](const HeldFile& file) { return file.IsCreated(); })) {
        CheckChange(m_fileSystem.SyncFolder(FolderOf(kJournalFile)));
    }
}

void PersonChange::CheckChange(int code) {
    if (code != 0) {
        PutBackAndRaise(code);
    }
}

void PersonChange::PutBackAndRaise(int code) {
    bool putBack = true;
    for (auto i = m_touched.rbegin(); i != m_touched.rend(); ++i) {
        putBack = m_files[*i].PutBack() == 0 && putBack;
    }
    // With every file as it was, the journal has nothing left to undo; otherwise it stays for
    // the next command. The failure being raised is the one the user sees.
    if (putBack) {
        DropJournal();
    }
    throw EInOutError(code);
}

// Makes the journal where none is, locked before it has a byte, writes it, and puts it and its
// name on the disk. Answers the first failure.
int PersonChange::MakeJournal() {
    std::int64_t size = 0;
    int handle = -1;
    if (const int code =
            m_fileSystem.Open(kJournalFile, FileSystem::OpenMode::CreateNew, handle, size)) {
        return code;
    }
    m_journal = handle;
    m_journalMade = true;
    if (const int code =
            m_fileSystem.Write(m_journal, m_journalBytes.data(), m_journalBytes.size())) {
        return code;
    }
    m_journalWhole = true;
    if (const int code = m_fileSystem.Sync(m_journal)) {
        return code;
    }
    return m_fileSystem.SyncFolder(FolderOf(kJournalFile));
}

// Whether the journal is back whole, its bytes written even if not yet on the disk.
bool PersonChange::RemakeJournal() {
    m_journalWhole = false;
    MakeJournal();
    if (!m_journalWhole) {
        DropJournal();
    }
    return m_journalWhole;
}

void PersonChange::DropJournal() noexcept {
    CloseJournal();
    if (m_journalMade && m_fileSystem.Remove(kJournalFile) == 0) {
        m_fileSystem.SyncFolder(FolderOf(kJournalFile));
    }
}

void PersonChange::CloseJournal() noexcept {
    if (m_journal >= 0) {
        m_fileSystem.Close(std::exchange(m_journal, -1));
    }
}
