/*
 * Opens a shared library by name at run time and fills a table of function pointers from it. Load
 * first looks for the name in a map that all callers share; on a miss it opens the library and
 * ResolveAll fills the table through Resolve. A table enters the map only when complete, so a
 * failed load leaves no entry and the next call tries again.
 */
#include "media/SdlLibrary.h"

#include <dlfcn.h>

#include <map>
#include <memory>
#include <mutex>

namespace {

// The pointer type is deduced from the field passed in, so the cast follows the field's
// declaration.
template <typename Function>
bool Resolve(void* library, const char* name, Function& function, std::string& failure) {
    function = reinterpret_cast<Function>(::dlsym(library, name));
    if (function == nullptr) {
        failure = std::string("The sound library lacks ") + name;
        return false;
    }
    return true;
}

bool ResolveAll(void* handle, SdlLibrary& sdl, std::string& failure) {
    // The chain stops at the first missing name, so `failure` names that one. A field added to the
    // struct needs its own line here, or it stays null.
    return Resolve(handle, "SDL_InitSubSystem", sdl.InitSubSystem, failure) &&
           Resolve(handle, "SDL_QuitSubSystem", sdl.QuitSubSystem, failure) &&
           Resolve(handle, "SDL_SetHint", sdl.SetHint, failure) &&
           Resolve(handle, "SDL_GetError", sdl.GetError, failure) &&
           Resolve(handle, "SDL_ClearError", sdl.ClearError, failure) &&
           Resolve(handle, "SDL_RWFromFile", sdl.RWFromFile, failure) &&
           Resolve(handle, "SDL_LoadWAV_RW", sdl.LoadWAV_RW, failure) &&
           Resolve(handle, "SDL_FreeWAV", sdl.FreeWAV, failure) &&
           Resolve(handle, "SDL_NewAudioStream", sdl.NewAudioStream, failure) &&
           Resolve(handle, "SDL_AudioStreamPut", sdl.AudioStreamPut, failure) &&
           Resolve(handle, "SDL_AudioStreamGet", sdl.AudioStreamGet, failure) &&
           Resolve(handle, "SDL_AudioStreamAvailable", sdl.AudioStreamAvailable, failure) &&
           Resolve(handle, "SDL_AudioStreamFlush", sdl.AudioStreamFlush, failure) &&
           Resolve(handle, "SDL_FreeAudioStream", sdl.FreeAudioStream, failure) &&
           Resolve(handle, "SDL_OpenAudioDevice", sdl.OpenAudioDevice, failure) &&
           Resolve(handle, "SDL_CloseAudioDevice", sdl.CloseAudioDevice, failure) &&
           Resolve(handle, "SDL_PauseAudioDevice", sdl.PauseAudioDevice, failure) &&
           Resolve(handle, "SDL_GetAudioDeviceStatus", sdl.GetAudioDeviceStatus, failure) &&
           Resolve(handle, "SDL_QueueAudio", sdl.QueueAudio, failure) &&
           Resolve(handle, "SDL_ClearQueuedAudio", sdl.ClearQueuedAudio, failure) &&
           Resolve(handle, "SDL_GetQueuedAudioSize", sdl.GetQueuedAudioSize, failure);
}

}  // namespace

const SdlLibrary* SdlLibrary::Load(const std::string& name, std::string& failure) {
    static std::mutex lock;
    static std::map<std::string, std::unique_ptr<SdlLibrary>> loaded;
    // Held through the loading too, so threads asking for the same name at once load it only once.
    const std::lock_guard guard(lock);
    if (const auto known = loaded.find(name); known != loaded.end()) {
        return known->second.get();
    }
    // Never closed again: SDL's threads may still run its code while the program ends.
    void* handle = ::dlopen(name.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (handle == nullptr) {
        // Read once into a variable, because dlerror clears its message when called.
        const char* reason = ::dlerror();
        failure = "The sound library " + name + " cannot be loaded" +
                  (reason != nullptr ? std::string(": ") + reason : std::string());
        return nullptr;
    }
    auto sdl = std::make_unique<SdlLibrary>();
    if (!ResolveAll(handle, *sdl, failure)) {
        ::dlclose(handle);
        return nullptr;
    }
    // The map keeps ownership, and the pointer stays valid as other names are added.
    return loaded.emplace(name, std::move(sdl)).first->second.get();
}
