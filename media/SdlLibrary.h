#pragma once
// SDL's functions as the sound system uses them, reached through the shared library loaded at
// the first use rather than linked to the program: a program that has not played a sound yet
// has not paid for loading SDL and the libraries it brings along. It loads the library and
// hands out its functions; it does not start SDL or any of its subsystems.

#include <SDL.h>

#include <string>

struct SdlLibrary {
    decltype(&SDL_InitSubSystem) InitSubSystem;
    decltype(&SDL_QuitSubSystem) QuitSubSystem;
    decltype(&SDL_SetHint) SetHint;
    decltype(&SDL_GetError) GetError;
    decltype(&SDL_ClearError) ClearError;
    decltype(&SDL_RWFromFile) RWFromFile;
    decltype(&SDL_LoadWAV_RW) LoadWAV_RW;
    decltype(&SDL_FreeWAV) FreeWAV;
    decltype(&SDL_NewAudioStream) NewAudioStream;
    decltype(&SDL_AudioStreamPut) AudioStreamPut;
    decltype(&SDL_AudioStreamGet) AudioStreamGet;
    decltype(&SDL_AudioStreamAvailable) AudioStreamAvailable;
    decltype(&SDL_AudioStreamFlush) AudioStreamFlush;
    decltype(&SDL_FreeAudioStream) FreeAudioStream;
    decltype(&SDL_OpenAudioDevice) OpenAudioDevice;
    decltype(&SDL_CloseAudioDevice) CloseAudioDevice;
    decltype(&SDL_PauseAudioDevice) PauseAudioDevice;
    decltype(&SDL_GetAudioDeviceStatus) GetAudioDeviceStatus;
    decltype(&SDL_QueueAudio) QueueAudio;
    decltype(&SDL_ClearQueuedAudio) ClearQueuedAudio;
    decltype(&SDL_GetQueuedAudioSize) GetQueuedAudioSize;

    // The library of that name with all its functions, loaded on the first call and kept for
    // the rest of the run (SDL's threads may still run code of it); null when it cannot be
    // loaded or lacks a function, with the reason in `failure`.
    static const SdlLibrary* Load(const std::string& name, std::string& failure);
};
