#pragma once
// Runs the companion as `quillo ARGS...` would, in the current folder, with the given standard
// input, and keeps what it said and answered.

#include <QString>
#include <QStringList>
#include <sstream>
#include <string>
#include <vector>

#include "companion/Companion.h"
#include "store/FileSystem.h"

struct QuilloRun {
    int code = -1;
    std::string out;
    std::string err;
};

inline QuilloRun RunQuillo(const std::vector<std::string>& arguments, const std::string& input = "",
                           FileSystem& files = FileSystem::Default(),
                           const QString& callerFolder = QString()) {
    QStringList words{QStringLiteral("quillo")};
    for (const std::string& word : arguments) {
        words.append(QString::fromStdString(word));
    }
    std::istringstream in(input);
    std::ostringstream out;
    std::ostringstream err;
    QuilloRun run;
    run.code = RunCompanion(words, {in, out, err}, callerFolder, files);
    run.out = out.str();
    run.err = err.str();
    return run;
}

// The last line the companion said: its summary.
inline std::string SummaryOf(const QuilloRun& run) {
    std::string text = run.err;
    if (!text.empty() && text.back() == '\n') {
        text.pop_back();
    }
    return text.substr(text.rfind('\n') == std::string::npos ? 0 : text.rfind('\n') + 1);
}
