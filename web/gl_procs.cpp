// The browser build's answer when SDL asks for an OpenGL ES function by name. Emscripten's
// own answer knows every WebGL function and so brings all of them into grotmere.js and
// grotmere.wasm; SDL's renderer and video code ask for these alone. A name not listed gets
// none, and SDL then says which one it missed.
#include <GLES2/gl2.h>

#include <cstring>

namespace {

// Pairs an OpenGL ES function's name with its address, so eglGetProcAddress can answer a lookup
// from a single table row.
struct Proc {
    // Compared with strcmp against the requested name, so it must match exactly, case included, or
    // that function is never found.
    const char* name;
    // The function's address cast to void*, handed back to the caller unchanged; the caller casts
    // it back to the real function type before calling.
    void* address;
};

// What SDL's OpenGL ES 2 renderer loads, and what its video code reads the context with.
const Proc kProcs[] = {
    {"glActiveTexture", reinterpret_cast<void*>(&glActiveTexture)},
    {"glAttachShader", reinterpret_cast<void*>(&glAttachShader)},
    {"glBindAttribLocation", reinterpret_cast<void*>(&glBindAttribLocation)},
    {"glBindBuffer", reinterpret_cast<void*>(&glBindBuffer)},
    {"glBindFramebuffer", reinterpret_cast<void*>(&glBindFramebuffer)},
    {"glBindTexture", reinterpret_cast<void*>(&glBindTexture)},
    {"glBlendEquationSeparate", reinterpret_cast<void*>(&glBlendEquationSeparate)},
    {"glBlendFuncSeparate", reinterpret_cast<void*>(&glBlendFuncSeparate)},
    {"glBufferData", reinterpret_cast<void*>(&glBufferData)},
    {"glBufferSubData", reinterpret_cast<void*>(&glBufferSubData)},
    {"glCheckFramebufferStatus", reinterpret_cast<void*>(&glCheckFramebufferStatus)},
    {"glClear", reinterpret_cast<void*>(&glClear)},
    {"glClearColor", reinterpret_cast<void*>(&glClearColor)},
    {"glCompileShader", reinterpret_cast<void*>(&glCompileShader)},
    {"glCreateProgram", reinterpret_cast<void*>(&glCreateProgram)},
    {"glCreateShader", reinterpret_cast<void*>(&glCreateShader)},
    {"glDeleteBuffers", reinterpret_cast<void*>(&glDeleteBuffers)},
    {"glDeleteFramebuffers", reinterpret_cast<void*>(&glDeleteFramebuffers)},
    {"glDeleteProgram", reinterpret_cast<void*>(&glDeleteProgram)},
    {"glDeleteShader", reinterpret_cast<void*>(&glDeleteShader)},
    {"glDeleteTextures", reinterpret_cast<void*>(&glDeleteTextures)},
    {"glDisable", reinterpret_cast<void*>(&glDisable)},
    {"glDisableVertexAttribArray", reinterpret_cast<void*>(&glDisableVertexAttribArray)},
    {"glDrawArrays", reinterpret_cast<void*>(&glDrawArrays)},
    {"glEnable", reinterpret_cast<void*>(&glEnable)},
    {"glEnableVertexAttribArray", reinterpret_cast<void*>(&glEnableVertexAttribArray)},
    {"glFinish", reinterpret_cast<void*>(&glFinish)},
    {"glFramebufferTexture2D", reinterpret_cast<void*>(&glFramebufferTexture2D)},
    {"glGenBuffers", reinterpret_cast<void*>(&glGenBuffers)},
    {"glGenFramebuffers", reinterpret_cast<void*>(&glGenFramebuffers)},
    {"glGenTextures", reinterpret_cast<void*>(&glGenTextures)},
    {"glGetAttribLocation", reinterpret_cast<void*>(&glGetAttribLocation)},
    {"glGetError", reinterpret_cast<void*>(&glGetError)},
    {"glGetFramebufferAttachmentParameteriv", reinterpret_cast<void*>(&glGetFramebufferAttachmentParameteriv)},
    {"glGetIntegerv", reinterpret_cast<void*>(&glGetIntegerv)},
    {"glGetProgramInfoLog", reinterpret_cast<void*>(&glGetProgramInfoLog)},
    {"glGetProgramiv", reinterpret_cast<void*>(&glGetProgramiv)},
    {"glGetShaderInfoLog", reinterpret_cast<void*>(&glGetShaderInfoLog)},
    {"glGetShaderiv", reinterpret_cast<void*>(&glGetShaderiv)},
    {"glGetString", reinterpret_cast<void*>(&glGetString)},
    {"glGetUniformLocation", reinterpret_cast<void*>(&glGetUniformLocation)},
    {"glLinkProgram", reinterpret_cast<void*>(&glLinkProgram)},
    {"glPixelStorei", reinterpret_cast<void*>(&glPixelStorei)},
    {"glReadPixels", reinterpret_cast<void*>(&glReadPixels)},
    {"glScissor", reinterpret_cast<void*>(&glScissor)},
    {"glShaderBinary", reinterpret_cast<void*>(&glShaderBinary)},
    {"glShaderSource", reinterpret_cast<void*>(&glShaderSource)},
    {"glTexImage2D", reinterpret_cast<void*>(&glTexImage2D)},
    {"glTexParameteri", reinterpret_cast<void*>(&glTexParameteri)},
    {"glTexSubImage2D", reinterpret_cast<void*>(&glTexSubImage2D)},
    {"glUniform1i", reinterpret_cast<void*>(&glUniform1i)},
    {"glUniform4f", reinterpret_cast<void*>(&glUniform4f)},
    {"glUniformMatrix4fv", reinterpret_cast<void*>(&glUniformMatrix4fv)},
    {"glUseProgram", reinterpret_cast<void*>(&glUseProgram)},
    {"glVertexAttribPointer", reinterpret_cast<void*>(&glVertexAttribPointer)},
    {"glViewport", reinterpret_cast<void*>(&glViewport)},
};

}  // namespace

// extern "C" keeps the symbol unmangled, so it matches the C declaration that SDL calls. The
// lookup reads nothing but kProcs, so it keeps no state and gives the same answer on every call.
extern "C" void* eglGetProcAddress(const char* name) {
    // A linear scan over the table's entries. The table happens to be in alphabetical order, but
    // the search does not depend on that, so new names can go anywhere. If a name were listed
    // twice, the first row would win.
    for (const Proc& proc : kProcs) {
        // strcmp needs name to be a non-null, NUL-terminated string. The first row whose name
        // matches returns at once.
        if (std::strcmp(proc.name, name) == 0) return proc.address;
    }
    // Reached for any name missing from the table. For example, "glDrawElements" has no row, so it
    // gets nullptr.
    return nullptr;
}
