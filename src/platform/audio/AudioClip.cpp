/*
 * Reads each named sound once and shares the result from a cache that lasts as long as the
 * process.
 */
#include "platform/audio/AudioClip.h"

#include <cstdio>
#include <map>

#include "platform/app/Engine.h"

std::shared_ptr<const AudioClip> AudioClip::Load(const std::string& name) {
    static std::map<std::string, std::shared_ptr<const AudioClip>> cache;
    auto it = cache.find(name);
    if (it != cache.end()) return it->second;
    std::string rel = name;
    // A name that already ends in .wav is taken as a path as it stands, without the sounds folder.
    if (rel.size() < 4 || rel.compare(rel.size() - 4, 4, ".wav") != 0) rel = "sounds/" + rel + ".wav";
    const std::string full = Engine::Exists() ? Engine::Get().AssetPath(rel) : rel;
    auto clip = std::make_shared<AudioClip>();
    clip->name = name;
    std::string error;
    std::shared_ptr<const AudioClip> result;
    if (clip->wav.Read(full, error))
        result = std::move(clip);
    else
        std::fprintf(stderr, "sound %s\n", error.c_str());
    // A failed read is stored as null too, so the file is not tried again under this name.
    cache[name] = result;
    return result;
}
