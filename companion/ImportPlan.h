#pragma once
// Decides what an import does with the persons a reader found, before anything is written:
// turns each field into stored bytes, skips empty persons and duplicates (of a stored person or
// of an earlier one in the file), refuses persons without a name and an import beyond the
// person limit, and words every problem and every change as one line. It reads and writes no
// file: the stored persons are given, and the persons to add are its answer.

#include <QString>
#include <QStringList>
#include <cstddef>
#include <vector>

#include "formats/ImportedPerson.h"
#include "store/PersonRecord.h"

struct ImportOptions {
    bool truncate = false;
    bool nearest = false;
    bool allowDuplicates = false;
    bool allowEmptyNames = false;
};

struct ImportPlan {
    std::vector<TPersonFields> toAdd;  // in the file's order
    QStringList problems;              // each refuses the import
    QStringList changes;               // what --truncate and --nearest changed
    int duplicates = 0;
    int emptyPersons = 0;
    int leftOutPhones = 0;
    int leftOutMails = 0;
    std::size_t freePlaces = 0;
};

// `fileName` is how the messages name the file; `stored` the persons the files hold now.
ImportPlan PlanImport(const std::vector<ImportedPerson>& persons,
                      const std::vector<TPersonFields>& stored, const ImportOptions& options,
                      const QString& fileName);
