/*
 * Moves ownership of the audio device into the player member.
 */
#include "ui/controls/MediaPlayerControl.h"

TMediaPlayerControl::TMediaPlayerControl(QWidget* parent, std::unique_ptr<AudioDevice> device)
    : QWidget(parent), m_player(std::move(device)) {
    setFocusPolicy(Qt::TabFocus);
}
