#pragma once
// The read-me text shown in the read-me panel, line by line.

#include <QStringList>

const QStringList& ReadmeLines();
