#pragma once
// The main window's media player: a control that is never shown and owns the player through
// which every sound cue goes. Destroying it with the window closes the device still open.

#include <QWidget>
#include <memory>

#include "media/MediaPlayer.h"

class AudioDevice;

class TMediaPlayerControl : public QWidget {
    Q_OBJECT

  public:
    TMediaPlayerControl(QWidget* parent, std::unique_ptr<AudioDevice> device);

    TMediaPlayer& Player() { return m_player; }

  private:
    TMediaPlayer m_player;
};
