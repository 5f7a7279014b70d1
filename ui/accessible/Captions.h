#pragma once
// A caption as a screen reader says it: without the "&" that marks its access key ("&&" stands
// for one "&"), and the key that reaches it.

#include <QString>

QString WithoutAccessKeys(const QString& caption);
// "Alt+F" for "&Fisier"; empty for a caption without an access key.
QString AccessKeyOf(const QString& caption);
