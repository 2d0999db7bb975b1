#pragma once

namespace Kit {

// Starts the kit on the current OpenGL context: loads the OpenGL entry points
// (GLEW), drops the error GLEW's probe leaves behind and checks that the context
// offers at least OpenGL 3.2, then registers the kit's file readers
// (OpenGL::initStaticFileTypes). Needs a current context; false (with a log line)
// when the entry points cannot be loaded or the version is too old.
bool init();

// One frame's reload of changed data files: shader programs, then vertex arrays,
// then textures. Each resource whose file changed is reloaded in place, so every
// holder sees the new content; a failed reload keeps the old one and logs.
void reloadChangedFiles();

// Lets go of every OpenGL object the kit and the layers above it keep beyond a
// frame (everything registered with Resource::ReleaseRegistry), while the
// context is still current: the window calls it right before it shuts the
// window system down. The caches stay usable and load anew when asked.
void releaseCachedObjects();

} // namespace Kit
