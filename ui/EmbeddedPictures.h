#pragma once
// The program's pictures as the build drew them (ui/tools/make_pictures.cpp), kept in the
// program as their pixels, so that showing one costs no drawing at start-up. The build machine's
// fonts are thus the fonts of the pictures' texts. It draws nothing and knows nothing of where
// a picture is shown.

#include <QImage>

enum class TPicture {
    MainPicture,
    ResultsIcon,
    ReadmePicture,
    SearchPicture,
    ErasePicture,
    AboutPicture,
    AddNumberGlyph,
    EraseDatabaseGlyph,
    SearchSurnameGlyph,
    SearchGivenNameGlyph,
    ShowDatabaseGlyph,
    ShowCalendarGlyph,
    ExitGlyph,
    Book32,
    Book20,
    Book16,
};
inline constexpr int kPictureCount = static_cast<int>(TPicture::Book16) + 1;

// One picture's pixels in the QImage format it was drawn in, and its colour table when it has
// one.
struct TPictureData {
    int Width;
    int Height;
    int BytesPerLine;
    int Format;  // a QImage::Format
    const unsigned char* Bits;
    const unsigned int* Colours;
    int ColourCount;
};

// Written by the build, in the order of TPicture.
extern const TPictureData kPictureData[kPictureCount];

// The picture as an image over the program's copy of its pixels, which it does not copy.
QImage EmbeddedImage(TPicture picture);
