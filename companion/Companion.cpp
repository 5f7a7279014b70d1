#include "companion/Companion.h"

#include <QByteArray>
#include <QDir>
#include <algorithm>
#include <cstdint>
#include <istream>
#include <iterator>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "companion/CommandLine.h"
#include "companion/ExitCodes.h"
#include "companion/FileReplacement.h"
#include "companion/ImportPlan.h"
#include "companion/SyncCommand.h"
#include "formats/CsvReader.h"
#include "formats/CsvWriter.h"
#include "formats/VCardReader.h"
#include "formats/VCardWriter.h"
#include "store/FileSystem.h"
#include "store/InOutError.h"
#include "store/LineFile.h"
#include "store/PersonTable.h"
#include "store/PersonWriter.h"

namespace {

// Far beyond any address book a person keeps, photos included; it stops `import /dev/zero`.
constexpr qint64 kMaxInputBytes = 256 * 1024 * 1024;
constexpr qint64 kPipeBytes = 64 * 1024;

// How the report of an import that adds nothing, for the file or its persons, ends.
constexpr QLatin1StringView kRefused("Import refuzat, nimic nu a fost adaugat");

void Say(std::ostream& err, const QString& line) {
    err << line.toStdString() << '\n';
}

QString Count(std::size_t n, const char* one, const char* many) {
    return QStringLiteral("%1 %2").arg(n).arg(QString::fromLatin1(n == 1 ? one : many));
}

QString StoreFailure(const EInOutError& error) {
    return QStringLiteral("%1 (cod %2)")
        .arg(QString::fromStdString(error.what()))
        .arg(error.Code());
}

// A file a command reads, closed when it goes.
struct InputFile {
    FileSystem& files;
    int handle = -1;
    ~InputFile() {
        if (handle >= 0) {
            files.Close(handle);
        }
    }
};

// The lines a person file holds, counted as the load counts them; -1 when it cannot be read.
long long LinesOf(const char* path, FileSystem& files) {
    InputFile file{files};
    std::int64_t size = 0;
    if (files.Open(path, FileSystem::OpenMode::Read, file.handle, size) != 0) {
        return -1;
    }
    std::string bytes(static_cast<std::size_t>(size), '\0');
    std::size_t have = 0;
    for (std::size_t got = 1; got > 0 && have < bytes.size(); have += got) {
        if (files.Read(file.handle, bytes.data() + have, bytes.size() - have, got) != 0) {
            return -1;
        }
    }
    bytes.resize(have);
    return static_cast<long long>(CountLines(bytes));
}

// A companion file shorter than the surname file gives empty fields, as in the window's
// listing; the user is told, since the export shows it as a person without that field.
// A file whose field of the last person is not empty has a line for every person, so only the
// others are counted.
void WarnAboutShortFiles(const PersonTable& table, FileSystem& files, std::ostream& err) {
    const std::size_t persons = table.PersonCount();
    if (persons == 0) {
        return;
    }
    const TPersonRecord& last = table.Slot(persons);
    for (std::size_t f = 0; f < kPersonFileCount; ++f) {
        if (f == kSurnameIndex || !(last.*kRecordFields[f]).Empty()) {
            continue;
        }
        const long long lines = LinesOf(kPersonFiles[f], files);
        if (lines >= 0 && static_cast<std::size_t>(lines) < persons) {
            Say(err, QStringLiteral("quillo: atentie: %1 are %2 linii pentru %3 persoane; "
                                    "persoanele %4-%3 primesc %5 gol")
                         .arg(QString::fromLatin1(kPersonFiles[f]))
                         .arg(lines)
                         .arg(persons)
                         .arg(lines + 1)
                         .arg(QString::fromLatin1(kFieldNames[f])));
        }
    }
}

// What the user is told of an export to FILE that failed, with the system's reason.
QString ExportFailure(const QString& output, const FileReplacement& file) {
    const QString reason = QString::fromStdString(FileSystem::Reason(file.Code()));
    switch (file.Failed()) {
        case FileReplacement::Failure::NotAFile:
            return QStringLiteral(
                       "Export esuat: %1 nu este un fisier obisnuit (ci un dosar, un "
                       "dispozitiv sau o conducta); nimic nu a fost scris.")
                .arg(output);
        case FileReplacement::Failure::SyncFolder:
            return QStringLiteral(
                       "Export esuat: %1 a fost scris, dar dosarul lui nu poate fi "
                       "sincronizat: %2.")
                .arg(output, reason);
        default:
            return QStringLiteral("Export esuat: %1 nu poate fi scris: %2.").arg(output, reason);
    }
}

int RunExport(const ExportRequest& request, const QString& output, CompanionStreams io,
              FileSystem& files) {
    PersonTable table(files);
    try {
        table.LoadDatabase();
    } catch (const EInOutError& error) {
        Say(io.err, QStringLiteral("Export esuat: %1.").arg(StoreFailure(error)));
        return kExitStoreError;
    }
    WarnAboutShortFiles(table, files, io.err);

    // The writers read the stored bytes where the table holds them, one person at a time, and
    // turn them into UTF-8 as they write: no copy and no allocation per person or field.
    const PersonSource persons{
        table.PersonCount(), &table, [](const void* stored, std::size_t i) {
            const TPersonRecord& p = static_cast<const PersonTable*>(stored)->Slot(i + 1);
            return ExportedPerson{p.Nume.View(), p.Prenume.View(), p.Numar.View(), p.Mail.View()};
        }};
    // The file goes out in parts as it is written, so that it is never held whole.
    const auto writeTo = [&](const OutputSink& sink) {
        if (request.format == TransferFormat::Csv) {
            CsvWriter::Write(persons, FieldEncoding::CodePage, sink);
        } else {
            VCardWriter::Write(persons, request.version, FieldEncoding::CodePage, sink);
        }
    };

    if (output.isEmpty()) {
        writeTo([&io](std::string_view part) {
            io.out.write(part.data(), static_cast<std::streamsize>(part.size()));
        });
        io.out.flush();
        if (!io.out) {
            Say(io.err, QStringLiteral("Export esuat: iesirea standard nu poate fi scrisa."));
            return kExitStoreError;
        }
    } else {
        // Written beside FILE and renamed into place, so that a failed export leaves no half
        // file under FILE's name and an older FILE whole.
        FileReplacement file(output.toStdString(), files);
        if (file.Begin()) {
            writeTo([&file](std::string_view part) { file.Write(part); });
        }
        if (!file.Commit()) {
            Say(io.err, ExportFailure(output, file));
            return kExitStoreError;
        }
    }
    // A command that did what it was asked says nothing more: the persons are the output.
    return kExitDone;
}

// The open file's bytes to its end, or one byte beyond the limit, whichever comes first.
// Room is made for the file as long as it says it is (and for a pipe's usual buffer), so that a
// small file sets little memory aside and is read in one call and one more that finds its end;
// a file that holds more than it says (one that grows, a device, a pipe) is read on, the room
// doubling, up to the limit.
int ReadToLimit(FileSystem& files, int handle, std::int64_t size, QByteArray& bytes) {
    bytes.resize(std::min<qint64>(std::max<qint64>(size, kPipeBytes), kMaxInputBytes) + 1);
    qsizetype have = 0;
    for (std::size_t got = 1; got > 0 && have <= kMaxInputBytes; have += got) {
        if (have == bytes.size()) {
            bytes.resize(std::min<qint64>(2 * have, kMaxInputBytes + 1));
        }
        if (const int code = files.Read(handle, bytes.data() + have,
                                        static_cast<std::size_t>(bytes.size() - have), got)) {
            return code;
        }
    }
    bytes.resize(have);
    return 0;
}

// The whole input, or a message why it cannot be had.
bool ReadInput(const QString& path, std::istream& in, FileSystem& files, QByteArray& bytes,
               QString& error) {
    if (path == QStringLiteral("-")) {
        std::string all{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
        if (in.bad()) {
            error = QStringLiteral("intrarea standard nu poate fi citita");
            return false;
        }
        bytes = QByteArray::fromStdString(all);
        return true;
    }
    FileSystem::PathKind kind = FileSystem::PathKind::None;
    unsigned permissions = 0;
    const std::string name = path.toStdString();
    if (files.Look(name, kind, permissions) == 0 && kind == FileSystem::PathKind::Folder) {
        error = QStringLiteral("este un dosar, nu un fisier");
        return false;
    }
    InputFile file{files};
    std::int64_t size = 0;
    int code = files.Open(name, FileSystem::OpenMode::ReadStream, file.handle, size);
    if (code == 0) {
        code = ReadToLimit(files, file.handle, size, bytes);
    }
    if (code != 0) {
        error = QString::fromStdString(FileSystem::Reason(code));
        return false;
    }
    if (bytes.size() > kMaxInputBytes) {
        error = QStringLiteral("fisierul are mai mult de %1 MiB").arg(kMaxInputBytes >> 20);
        return false;
    }
    return true;
}

QString ImportSummary(const ImportPlan& plan, bool fromCodePage, bool dryRun) {
    QString summary =
        dryRun ? QStringLiteral("Verificare reusita: %1, %2")
                     .arg(Count(plan.toAdd.size(), "persoana ar fi adaugata",
                                "persoane ar fi adaugate"))
               : QStringLiteral("Import reusit: %1, %2")
                     .arg(Count(plan.toAdd.size(), "persoana adaugata", "persoane adaugate"));
    summary = summary.arg(Count(plan.duplicates, "dublura sarita", "dubluri sarite"));
    if (plan.emptyPersons > 0) {
        summary += QStringLiteral(", ") +
                   Count(plan.emptyPersons, "persoana goala sarita", "persoane goale sarite");
    }
    QStringList leftOut;
    if (plan.leftOutPhones > 0) {
        leftOut.append(Count(plan.leftOutPhones, "telefon", "telefoane"));
    }
    if (plan.leftOutMails > 0) {
        leftOut.append(Count(plan.leftOutMails, "mail", "mailuri"));
    }
    if (!leftOut.isEmpty()) {
        summary += QStringLiteral(", %1 in plus lasate deoparte (se pastreaza unul de fiecare)")
                       .arg(leftOut.join(QStringLiteral(" si ")));
    }
    if (fromCodePage) {
        summary += QStringLiteral("; fisierul nu era UTF-8 si a fost citit ca Windows-1250");
    }
    return summary + u'.';
}

int RunImport(const ImportRequest& request, const QString& path, CompanionStreams io,
              FileSystem& files) {
    const QString name =
        request.file == QStringLiteral("-") ? QStringLiteral("stdin") : request.file;
    QByteArray bytes;
    QString error;
    if (!ReadInput(path, io.in, files, bytes, error)) {
        Say(io.err, QStringLiteral("%1: fisierul nu poate fi citit: %2").arg(name, error));
        Say(io.err, QStringLiteral("%1: fisierul nu poate fi citit.").arg(kRefused));
        return kExitUnreadable;
    }

    std::vector<ImportedPerson> persons;
    bool fromCodePage = false;
    try {
        if (request.format.value_or(DetectFormat(bytes)) == TransferFormat::VCard) {
            persons = VCardReader::Read(bytes);
        } else {
            CsvReader::Result csv = CsvReader::Read(bytes);
            persons = std::move(csv.persons);
            fromCodePage = csv.fromCodePage;
        }
    } catch (const EFormatError& broken) {
        Say(io.err, QStringLiteral("%1:%2: %3")
                        .arg(name)
                        .arg(broken.Line())
                        .arg(QString::fromStdString(broken.what())));
        Say(io.err, QStringLiteral("%1: fisierul nu poate fi citit.").arg(kRefused));
        return kExitUnreadable;
    }

    // A check ends the same whichever way it fails.
    const QLatin1StringView checkFailed("Verificare esuata");
    const QLatin1StringView failed =
        request.dryRun ? checkFailed : QLatin1StringView("Import esuat, nimic nu a fost adaugat");
    const QLatin1StringView refused = request.dryRun ? checkFailed : kRefused;
    try {
        PersonTable table(files);
        table.LoadDatabase();
        const ImportPlan plan = PlanImport(persons, table.Persons(), request.options, name);
        for (const QString& change : plan.changes) {
            Say(io.err, change);
        }
        for (const QString& problem : plan.problems) {
            Say(io.err, problem);
        }
        if (!plan.problems.isEmpty()) {
            Say(io.err, QStringLiteral("%1: %2.").arg(
                            refused, Count(plan.problems.size(), "problema", "probleme")));
            return kExitRefused;
        }
        if (!request.dryRun &&
            PersonWriter(files).AddMany(plan.toAdd) == TAddResult::DatabaseFull) {
            // Another copy added persons since the load, or the surname file holds more lines
            // than the load reads.
            Say(io.err, QStringLiteral("%1: %2 persoane noi nu incap: limita este %3, baza de "
                                       "date este plina")
                            .arg(name)
                            .arg(plan.toAdd.size())
                            .arg(MaxPersons));
            Say(io.err, QStringLiteral("%1: 1 problema.").arg(kRefused));
            return kExitRefused;
        }
        Say(io.err, ImportSummary(plan, fromCodePage, request.dryRun));
        return kExitDone;
    } catch (const EInOutError& store) {
        Say(io.err, QStringLiteral("%1: %2.").arg(failed, StoreFailure(store)));
        return kExitStoreError;
    }
}

// A relative path as the user meant it: from the folder the command was typed in.
QString FromCaller(const QString& path, const QString& callerFolder) {
    if (path.isEmpty() || path == QStringLiteral("-") || callerFolder.isEmpty()) {
        return path;
    }
    return QDir(callerFolder).absoluteFilePath(path);
}

}  // namespace

int RunCompanion(const QStringList& arguments, CompanionStreams streams,
                 const QString& callerFolder, FileSystem& files) {
    const CommandLine line = ParseCommandLine(arguments);
    switch (line.kind) {
        case CommandLine::Kind::Help:
        case CommandLine::Kind::Version:
            streams.out << line.text.toStdString();
            streams.out.flush();
            return kExitDone;
        case CommandLine::Kind::Usage:
            Say(streams.err, QStringLiteral("quillo: ") + line.text);
            return kExitUsage;
        case CommandLine::Kind::Export: {
            const QString& output = line.exportRequest.output;
            return RunExport(
                line.exportRequest,
                output == QStringLiteral("-") ? QString() : FromCaller(output, callerFolder),
                streams, files);
        }
        case CommandLine::Kind::Import:
            return RunImport(line.importRequest, FromCaller(line.importRequest.file, callerFolder),
                             streams, files);
        case CommandLine::Kind::Sync:
            return RunSyncCommand(line.syncRequest, streams, callerFolder, files);
    }
    return kExitUsage;
}
