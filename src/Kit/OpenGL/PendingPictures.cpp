/*
 * Keeps a process-wide list of textures made pending, each with the file it came from, plus a
 * count of live Deferral objects that deferring() reads. Entries hold weak pointers, so a dropped
 * texture vanishes at the next prune(). files() reports each still-pending file once, and
 * realiseAll() empties the list before realising.
 */
#include "Kit/OpenGL/PendingPictures.h"

#include "Kit/OpenGL/Texture.h"

#include <algorithm>

namespace Kit::OpenGL {

namespace {

struct Entry {
    std::weak_ptr<Texture> texture;
    std::string file;
};

int deferrals = 0;
std::vector<Entry> entries;

// Forgets the textures that were realised or dropped meanwhile.
void prune()
{
    std::erase_if(entries, [](const Entry& entry) {
        const std::shared_ptr<Texture> texture = entry.texture.lock();
        // A texture realised by other means is no longer pending and is dropped as well.
        return !texture || !texture->isPending();
    });
}

} // namespace

PendingPictures::Deferral::Deferral() { ++deferrals; }

PendingPictures::Deferral::~Deferral() { --deferrals; }

bool PendingPictures::deferring() { return deferrals > 0; }

void PendingPictures::add(const std::shared_ptr<Texture>& texture, const std::string& file)
{
    // Pruning on every add keeps dead entries from piling up between calls to files() or
    // realiseAll().
    prune();
    entries.push_back({texture, file});
}

std::vector<std::string> PendingPictures::files()
{
    prune();
    std::vector<std::string> names;
    for (const Entry& entry : entries)
        if (std::find(names.begin(), names.end(), entry.file) == names.end())
            names.push_back(entry.file);
    return names;
}

std::size_t PendingPictures::realiseAll()
{
    std::vector<Entry> due;
    // Swapping first leaves entries empty, so a texture added while these are realised goes into a
    // fresh list, not the one being walked.
    due.swap(entries);
    std::size_t realised = 0;
    for (const Entry& entry : due)
        if (const std::shared_ptr<Texture> texture = entry.texture.lock(); texture && texture->isPending()) {
            texture->realise();
            ++realised;
        }
    return realised;
}

} // namespace Kit::OpenGL
