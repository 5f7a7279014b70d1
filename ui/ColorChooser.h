#pragma once
// Shows the colour chooser for the window's colour command, behind a small interface so that
// tests can confirm, cancel or fail it without a modal dialog. It does not apply or save the
// colour: the command does.

class QWidget;
class TColorDialog;

class TColorChooser {
  public:
    virtual ~TColorChooser() = default;

    // Shows `dialog` modally, opening on its colour. True when the user confirmed a colour,
    // which the dialog then holds; false when the chooser was cancelled or closed. A chooser
    // that cannot be shown throws.
    virtual bool Execute(TColorDialog& dialog, QWidget* parent) = 0;
};

// The system's colour chooser: Qt's colour dialog.
class TQtColorChooser : public TColorChooser {
  public:
    bool Execute(TColorDialog& dialog, QWidget* parent) override;
};
