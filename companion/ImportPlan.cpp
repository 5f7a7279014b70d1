/*
 * Sorts the persons read from a file into those to add, those skipped and those that block the
 * import, without writing to the store. Each person passes the reader's problems, the conversion
 * to stored bytes, the empty check, the duplicate check and the name check, in that order, and the
 * first that applies ends its turn. Problems are gathered over the whole file instead of stopping
 * at the first. `toAdd` can therefore hold persons even when `problems` does not end empty, and
 * RunImport adds them only when it is empty.
 */
#include "companion/ImportPlan.h"

#include <functional>
#include <string_view>
#include <unordered_set>

#include "formats/StoredField.h"
#include "store/PersonRecord.h"
#include "store/PersonTable.h"

namespace {

QString Where(const QString& fileName, int line, std::size_t person) {
    return QStringLiteral("%1:%2: persoana %3: ").arg(fileName).arg(line).arg(person);
}

bool AllEmpty(const TPersonFields& fields) {
    for (const std::string& field : fields) {
        if (!field.empty()) {
            return false;
        }
    }
    return true;
}

// The persons already taken, stored ones and earlier ones of the file, as pointers to their
// fields with the fields' hash, worked out once, compared by the fields: equal in all four is
// the same person. The pointers are into `stored` and into the plan's list, which has room for
// every person from the start.
struct SeenPerson {
    const TPersonFields* fields;
    std::size_t hash;

    SeenPerson(const TPersonFields& of, std::size_t itsHash) : fields(&of), hash(itsHash) {}
    explicit SeenPerson(const TPersonFields& of) : fields(&of), hash(0) {
        for (const std::string& field : of) {
            // The multiplication makes the order of the fields count, so swapping surname and
            // first name normally gives another hash. Overflow merely wraps, as the type is
            // unsigned.
            hash = hash * 31 + std::hash<std::string_view>()(field);
        }
    }
    friend bool operator==(const SeenPerson& a, const SeenPerson& b) {
        // Unequal hashes settle most comparisons cheaply; the fields still decide, so two persons
        // whose hashes collide are not taken for duplicates.
        return a.hash == b.hash && *a.fields == *b.fields;
    }
};
struct SeenHash {
    std::size_t operator()(const SeenPerson& person) const { return person.hash; }
};
using SeenPersons = std::unordered_set<SeenPerson, SeenHash>;

}  // namespace

ImportPlan PlanImport(const std::vector<ImportedPerson>& persons,
                      const std::vector<TPersonFields>& stored, const ImportOptions& options,
                      const QString& fileName) {
    ImportPlan plan;
    // Without this room a later push_back could move the list and leave the pointers in `seen`
    // dangling. One place per person is enough, since a turn adds at most one.
    plan.toAdd.reserve(persons.size());
    SeenPersons seen;
    seen.reserve(stored.size() + persons.size());
    for (const TPersonFields& fields : stored) {
        seen.insert(SeenPerson(fields));
    }
    const StoredFieldRules rules{FieldWidth, options.nearest, options.truncate};

    for (std::size_t n = 1; n <= persons.size(); ++n) {
        const ImportedPerson& person = persons[n - 1];
        const int problemsBefore = static_cast<int>(plan.problems.size());
        for (const ImportedPerson::Problem& problem : person.problems) {
            plan.problems.append(Where(fileName, problem.line, n) + problem.text);
        }
        TPersonFields fields;
        for (std::size_t f = 0; f < kFieldCount; ++f) {
            const ImportedField& source = person.fields[f];
            StoredField field = ToStoredField(source.text, rules);
            if (!field.problems.isEmpty() || !field.changes.isEmpty()) {
                const QString where = Where(fileName, source.line, n) +
                                      QString::fromLatin1(kFieldNames[f]) + QStringLiteral(": ");
                for (const QString& problem : field.problems) {
                    plan.problems.append(where + problem);
                }
                for (const QString& change : field.changes) {
                    plan.changes.append(where + change);
                }
            }
            fields[f] = std::move(field.bytes);
        }
        // Checked only after all four fields are converted, so one run reports every bad field of
        // a person.
        if (plan.problems.size() > problemsBefore) {
            continue;
        }
        if (AllEmpty(fields)) {
            ++plan.emptyPersons;
            continue;
        }
        // Duplicates go before the name and limit checks, so that importing a file again never
        // fails for persons it would not add.
        const SeenPerson seenAs(fields);
        if (!options.allowDuplicates && seen.contains(seenAs)) {
            ++plan.duplicates;
            continue;
        }
        if (fields[kNume].empty() && fields[kPrenume].empty() && !options.allowEmptyNames) {
            plan.problems.append(Where(fileName, person.line, n) +
                                 QStringLiteral("nu are nume, doar telefon sau mail "
                                                "(--allow-empty-names o adauga asa)"));
            continue;
        }
        plan.leftOutPhones += person.leftOutPhones;
        plan.leftOutMails += person.leftOutMails;
        plan.toAdd.push_back(std::move(fields));
        // Points at the element in the list, which outlives this turn; the hash is reused because
        // the moved fields are the same.
        seen.insert(SeenPerson(plan.toAdd.back(), seenAs.hash));
    }

    // The sizes are unsigned: with more stored than the limit, a plain subtraction would wrap to a
    // huge number of free places.
    plan.freePlaces = stored.size() < MaxPersons ? MaxPersons - stored.size() : 0;
    // Too many persons make one problem for the whole file: 5 new for 3 places leaves all 5 in
    // `toAdd`, not the first 3.
    if (plan.toAdd.size() > plan.freePlaces) {
        plan.problems.append(QStringLiteral("%1: %2 persoane noi nu incap: %3 stocate, limita este "
                                            "%4, mai sunt %5 locuri libere")
                                 .arg(fileName)
                                 .arg(plan.toAdd.size())
                                 .arg(stored.size())
                                 .arg(MaxPersons)
                                 .arg(plan.freePlaces));
    }
    return plan;
}
