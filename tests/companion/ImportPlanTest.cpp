// The import's plan as a table: the persons a reader found and the persons stored go in, what to
// add and every problem and change come out. No folder and no file: the plan touches none.
#include <gtest/gtest.h>

#include <QString>
#include <QStringList>
#include <array>
#include <cstddef>
#include <string>
#include <vector>

#include "companion/ImportPlan.h"
#include "formats/ImportedPerson.h"

namespace {

// A person as a reader gives it, every field from the person's own line.
ImportedPerson Person(const std::array<const char*, 4>& fields, int line,
                      std::vector<ImportedPerson::Problem> problems = {}) {
    ImportedPerson person;
    person.line = line;
    for (std::size_t f = 0; f < fields.size(); ++f) {
        person.fields[f] = {QString::fromUtf8(fields[f]), line};
    }
    person.problems = std::move(problems);
    return person;
}

ImportedPerson WithLeftOut(ImportedPerson person, int phones, int mails) {
    person.leftOutPhones = phones;
    person.leftOutMails = mails;
    return person;
}

std::vector<TPersonFields> Stored(int count) {
    std::vector<TPersonFields> persons;
    for (int i = 1; i <= count; ++i) {
        persons.push_back({"Stored" + std::to_string(i), "P", "07" + std::to_string(i), ""});
    }
    return persons;
}

const TPersonFields kAna = {"Pop", "Ana", "0721", "ana@x.ro"};
const TPersonFields kIon = {"Ion", "Vasile", "", ""};

struct PlanCase {
    const char* name = "";
    std::vector<TPersonFields> stored{};
    std::vector<ImportedPerson> persons{};
    ImportOptions options{};
    // What comes out.
    std::vector<TPersonFields> toAdd{};
    std::vector<std::string> problems{};
    std::vector<std::string> changes{};
    int duplicates = 0;
    int emptyPersons = 0;
    int leftOutPhones = 0;
    int leftOutMails = 0;
    std::size_t freePlaces = 500;
};

std::vector<PlanCase> PlanCases() {
    const ImportedPerson ana = Person({"Pop", "Ana", "0721", "ana@x.ro"}, 1);
    const ImportedPerson ion = Person({"Ion", "Vasile", "", ""}, 6);
    return {
        {.name = "new_persons_are_added_in_the_files_order",
         .persons = {ion, ana},
         .toAdd = {kIon, kAna}},
        {.name = "a_stored_person_is_a_duplicate",
         .stored = {kAna},
         .persons = {ana, ion},
         .toAdd = {kIon},
         .duplicates = 1,
         .freePlaces = 499},
        {.name = "an_earlier_person_of_the_file_is_a_duplicate",
         .persons = {ana, ion, ana},
         .toAdd = {kAna, kIon},
         .duplicates = 1},
        {.name = "equal_in_three_fields_is_another_person",
         .stored = {kAna},
         .persons = {Person({"Pop", "Ana", "0721", ""}, 1)},
         .toAdd = {{"Pop", "Ana", "0721", ""}},
         .freePlaces = 499},
        {.name = "allow_duplicates_keeps_them",
         .stored = {kAna},
         .persons = {ana, ana},
         .options = {.allowDuplicates = true},
         .toAdd = {kAna, kAna},
         .freePlaces = 499},
        {.name = "an_empty_person_is_skipped",
         .persons = {Person({"", "", "", ""}, 1), ion},
         .toAdd = {kIon},
         .emptyPersons = 1},
        {.name = "a_person_without_a_name_is_refused",
         .persons = {ion, Person({"", "", "0744", ""}, 9)},
         .toAdd = {kIon},
         .problems = {"c.vcf:9: persoana 2: nu are nume, doar telefon sau mail "
                      "(--allow-empty-names o adauga asa)"}},
        {.name = "allow_empty_names_adds_it",
         .persons = {Person({"", "", "0744", ""}, 9)},
         .options = {.allowEmptyNames = true},
         .toAdd = {{"", "", "0744", ""}}},
        {.name = "a_stored_person_without_a_name_is_a_duplicate_not_a_problem",
         .stored = {{"", "", "0744", ""}},
         .persons = {Person({"", "", "0744", ""}, 9)},
         .duplicates = 1,
         .freePlaces = 499},
        {.name = "letters_of_the_code_page_are_stored_as_its_bytes",
         .persons = {Person({"Ţăranu", "Ștefan", "", ""}, 1)},
         .toAdd = {{"\xDE\xE3ranu", "\xAAtefan", "", ""}}},
        {.name = "a_field_too_long_is_refused",
         .persons = {Person({"abcdefghijklmnopqrstuvwxyz", "Ion", "", ""}, 3)},
         .problems = {"c.vcf:3: persoana 1: Nume: are 26 caractere, mai mult de 25: "
                      "\"abcdefghijklmnopqrstuvwxyz\" (--truncate il taie)"}},
        {.name = "truncate_cuts_it_and_says_so",
         .persons = {Person({"abcdefghijklmnopqrstuvwxyz", "Ion", "", ""}, 3)},
         .options = {.truncate = true},
         .toAdd = {{"abcdefghijklmnopqrstuvwxy", "Ion", "", ""}},
         .changes = {"c.vcf:3: persoana 1: Nume: taiat la 25 caractere: "
                     "\"abcdefghijklmnopqrstuvwxyz\" devine \"abcdefghijklmnopqrstuvwxy\" "
                     "(--truncate)"}},
        {.name = "a_letter_the_code_page_lacks_is_refused",
         .persons = {Person({"Muñoz", "Ana", "", ""}, 2)},
         .problems = {"c.vcf:2: persoana 1: Nume: caracterul 'ñ' (U+00F1) nu exista in codul de "
                      "pagina Windows-1250 (--nearest il poate inlocui)"}},
        {.name = "nearest_makes_it_plain_and_says_so",
         .persons = {Person({"Muñoz", "Ana", "", ""}, 2)},
         .options = {.nearest = true},
         .toAdd = {{"Munoz", "Ana", "", ""}},
         .changes = {"c.vcf:2: persoana 1: Nume: \"Muñoz\" devine \"Munoz\" (--nearest)"}},
        {.name = "a_readers_problem_refuses_that_person",
         .persons = {ion, Person({"Pop", "Ana", "", ""}, 4, {{5, "set de caractere necunoscut"}})},
         .toAdd = {kIon},
         .problems = {"c.vcf:5: persoana 2: set de caractere necunoscut"}},
        {.name = "only_new_persons_count_against_the_limit",
         .stored = Stored(498),
         .persons = {Person({"Stored1", "P", "071", ""}, 1), ana, ion},
         .toAdd = {kAna, kIon},
         .duplicates = 1,
         .freePlaces = 2},
        {.name = "one_beyond_the_limit_is_refused",
         .stored = Stored(499),
         .persons = {ana, ion},
         .toAdd = {kAna, kIon},
         .problems = {"c.vcf: 2 persoane noi nu incap: 499 stocate, limita este 500, mai sunt 1 "
                      "locuri libere"},
         .freePlaces = 1},
        {.name = "left_out_phones_and_mails_count_for_added_persons_only",
         .stored = {kAna},
         .persons = {WithLeftOut(ana, 4, 4), WithLeftOut(ion, 2, 1)},
         .toAdd = {kIon},
         .duplicates = 1,
         .leftOutPhones = 2,
         .leftOutMails = 1,
         .freePlaces = 499},
    };
}

std::vector<std::string> Lines(const QStringList& texts) {
    std::vector<std::string> lines;
    for (const QString& text : texts) {
        lines.push_back(text.toStdString());
    }
    return lines;
}

TEST(ImportPlanTest, PersonsInAPlanOut) {
    for (const PlanCase& c : PlanCases()) {
        SCOPED_TRACE(c.name);
        const ImportPlan plan = PlanImport(c.persons, c.stored, c.options, QStringLiteral("c.vcf"));
        EXPECT_EQ(plan.toAdd, c.toAdd);
        EXPECT_EQ(Lines(plan.problems), c.problems);
        EXPECT_EQ(Lines(plan.changes), c.changes);
        EXPECT_EQ(plan.duplicates, c.duplicates);
        EXPECT_EQ(plan.emptyPersons, c.emptyPersons);
        EXPECT_EQ(plan.leftOutPhones, c.leftOutPhones);
        EXPECT_EQ(plan.leftOutMails, c.leftOutMails);
        EXPECT_EQ(plan.freePlaces, c.freePlaces);
    }
}

}  // namespace
