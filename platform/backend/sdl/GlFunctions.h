#pragma once

// The GL entry points the render device uses, looked up through SDL so that nothing links
// against a GL library: the same code runs on desktop GL 3.x and on OpenGL ES 2.0.
#if defined(__ANDROID__)
#include <SDL_opengles2.h>
#else
#include <SDL_opengl.h>
#endif

#include <string>

namespace platform::sdl {

#define ZV_GL_FUNCTIONS(X)                                                                            \
    X(void, ActiveTexture, (GLenum))                                                                  \
    X(void, AttachShader, (GLuint, GLuint))                                                           \
    X(void, BindAttribLocation, (GLuint, GLuint, const GLchar*))                                      \
    X(void, BindBuffer, (GLenum, GLuint))                                                             \
    X(void, BindFramebuffer, (GLenum, GLuint))                                                        \
    X(void, BindRenderbuffer, (GLenum, GLuint))                                                       \
    X(void, BindTexture, (GLenum, GLuint))                                                            \
    X(void, BlendFunc, (GLenum, GLenum))                                                              \
    X(void, BufferData, (GLenum, GLsizeiptr, const void*, GLenum))                                    \
    X(void, BufferSubData, (GLenum, GLintptr, GLsizeiptr, const void*))                               \
    X(GLenum, CheckFramebufferStatus, (GLenum))                                                       \
    X(void, Clear, (GLbitfield))                                                                      \
    X(void, ClearColor, (GLfloat, GLfloat, GLfloat, GLfloat))                                         \
    X(void, ClearStencil, (GLint))                                                                    \
    X(void, ColorMask, (GLboolean, GLboolean, GLboolean, GLboolean))                                  \
    X(void, CompileShader, (GLuint))                                                                  \
    X(GLuint, CreateProgram, ())                                                                      \
    X(GLuint, CreateShader, (GLenum))                                                                 \
    X(void, DeleteBuffers, (GLsizei, const GLuint*))                                                  \
    X(void, DeleteFramebuffers, (GLsizei, const GLuint*))                                             \
    X(void, DeleteProgram, (GLuint))                                                                  \
    X(void, DeleteRenderbuffers, (GLsizei, const GLuint*))                                            \
    X(void, DeleteShader, (GLuint))                                                                   \
    X(void, DeleteTextures, (GLsizei, const GLuint*))                                                 \
    X(void, Disable, (GLenum))                                                                        \
    X(void, DrawElements, (GLenum, GLsizei, GLenum, const void*))                                     \
    X(void, Enable, (GLenum))                                                                         \
    X(void, EnableVertexAttribArray, (GLuint))                                                        \
    X(void, Finish, ())                                                                               \
    X(void, FramebufferRenderbuffer, (GLenum, GLenum, GLenum, GLuint))                                \
    X(void, FramebufferTexture2D, (GLenum, GLenum, GLenum, GLuint, GLint))                            \
    X(void, GenBuffers, (GLsizei, GLuint*))                                                           \
    X(void, GenFramebuffers, (GLsizei, GLuint*))                                                      \
    X(void, GenRenderbuffers, (GLsizei, GLuint*))                                                     \
    X(void, GenTextures, (GLsizei, GLuint*))                                                          \
    X(GLenum, GetError, ())                                                                           \
    X(void, GetIntegerv, (GLenum, GLint*))                                                            \
    X(void, GetProgramInfoLog, (GLuint, GLsizei, GLsizei*, GLchar*))                                  \
    X(void, GetProgramiv, (GLuint, GLenum, GLint*))                                                   \
    X(void, GetShaderInfoLog, (GLuint, GLsizei, GLsizei*, GLchar*))                                   \
    X(void, GetShaderiv, (GLuint, GLenum, GLint*))                                                    \
    X(const GLubyte*, GetString, (GLenum))                                                            \
    X(GLint, GetUniformLocation, (GLuint, const GLchar*))                                             \
    X(void, LinkProgram, (GLuint))                                                                    \
    X(void, PixelStorei, (GLenum, GLint))                                                             \
    X(void, ReadPixels, (GLint, GLint, GLsizei, GLsizei, GLenum, GLenum, void*))                      \
    X(void, RenderbufferStorage, (GLenum, GLenum, GLsizei, GLsizei))                                  \
    X(void, ShaderSource, (GLuint, GLsizei, const GLchar* const*, const GLint*))                      \
    X(void, StencilFunc, (GLenum, GLint, GLuint))                                                     \
    X(void, StencilMask, (GLuint))                                                                    \
    X(void, StencilOp, (GLenum, GLenum, GLenum))                                                      \
    X(void, TexImage2D, (GLenum, GLint, GLint, GLsizei, GLsizei, GLint, GLenum, GLenum, const void*)) \
    X(void, TexParameteri, (GLenum, GLenum, GLint))                                                   \
    X(void, Uniform1f, (GLint, GLfloat))                                                              \
    X(void, Uniform1i, (GLint, GLint))                                                                \
    X(void, Uniform4f, (GLint, GLfloat, GLfloat, GLfloat, GLfloat))                                   \
    X(void, UseProgram, (GLuint))                                                                     \
    X(void, VertexAttribPointer, (GLuint, GLint, GLenum, GLboolean, GLsizei, const void*))            \
    X(void, Viewport, (GLint, GLint, GLsizei, GLsizei))

// Vertex arrays exist only on desktop GL 3 (a core profile draws nothing without one).
#define ZV_GL_OPTIONAL_FUNCTIONS(X)              \
    X(void, GenVertexArrays, (GLsizei, GLuint*)) \
    X(void, BindVertexArray, (GLuint))           \
    X(void, DeleteVertexArrays, (GLsizei, const GLuint*))

struct GlFunctions {
#define ZV_GL_MEMBER(ret, name, args) ret(APIENTRY* name) args = nullptr;
    ZV_GL_FUNCTIONS(ZV_GL_MEMBER)
    ZV_GL_OPTIONAL_FUNCTIONS(ZV_GL_MEMBER)
#undef ZV_GL_MEMBER

    // From the current context; false (and `why`) when a required one is missing.
    bool load(std::string& why);
};

}  // namespace platform::sdl
