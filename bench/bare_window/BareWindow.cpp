// The floor of a frame: a bare SDL window with an OpenGL 3.3 core context, the
// game's window attributes, and one full-screen gradient pass a frame, as
// fast as it goes. bench_window runs it beside the game to measure what the
// game's frame, first frame and memory cost above it.
//
//   bare_window [--frames N] [--width W --height H]
//
// Draws N frames (default 300), then prints one JSON line: the frames and the
// seconds from the first frame's start to the last swap.
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include <SDL.h>
#include <epoxy/gl.h>

namespace {

const char* const VertexSource = R"(#version 330 core
void main() {
    vec2 p = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2));
    gl_Position = vec4(p * 2.0 - 1.0, 1.0, 1.0);
}
)";

const char* const FragmentSource = R"(#version 330 core
uniform float uHeight;
out vec4 fragColor;
void main() { fragColor = vec4(mix(vec3(1.0, 0.94, 0.84), vec3(0.18, 0.49, 0.96), gl_FragCoord.y / uHeight), 1.0); }
)";

GLuint Compile(GLenum kind, const char* source) {
    const GLuint s = glCreateShader(kind);
    glShaderSource(s, 1, &source, nullptr);
    glCompileShader(s);
    GLint ok = 0;
    glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        char log[1024] = {};
        glGetShaderInfoLog(s, sizeof log, nullptr, log);
        std::fprintf(stderr, "bare_window: shader: %s\n", log);
        std::exit(1);
    }
    return s;
}

long Number(int argc, char** argv, int& i) {
    if (i + 1 >= argc) {
        std::fprintf(stderr, "bare_window: %s needs a number\n", argv[i]);
        std::exit(2);
    }
    return std::strtol(argv[++i], nullptr, 10);
}

}  // namespace

int main(int argc, char** argv) {
    long frames = 300;
    int width = 1280, height = 720;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--frames") == 0)
            frames = Number(argc, argv, i);
        else if (std::strcmp(argv[i], "--width") == 0)
            width = static_cast<int>(Number(argc, argv, i));
        else if (std::strcmp(argv[i], "--height") == 0)
            height = static_cast<int>(Number(argc, argv, i));
        else {
            std::fprintf(stderr, "usage: bare_window [--frames N] [--width W --height H]\n");
            return 2;
        }
    }
    if (SDL_Init(SDL_INIT_VIDEO) != 0) {
        std::fprintf(stderr, "bare_window: %s\n", SDL_GetError());
        return 1;
    }
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    SDL_Window* window = SDL_CreateWindow("bare", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height,
                                          SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    SDL_GLContext context = window ? SDL_GL_CreateContext(window) : nullptr;
    if (!context) {
        std::fprintf(stderr, "bare_window: %s\n", SDL_GetError());
        return 1;
    }
    SDL_GL_SetSwapInterval(0);
    const GLuint program = glCreateProgram();
    glAttachShader(program, Compile(GL_VERTEX_SHADER, VertexSource));
    glAttachShader(program, Compile(GL_FRAGMENT_SHADER, FragmentSource));
    glLinkProgram(program);
    GLuint vao = 0;
    glGenVertexArrays(1, &vao);
    glBindVertexArray(vao);
    glUseProgram(program);
    int drawableW = width, drawableH = height;
    SDL_GL_GetDrawableSize(window, &drawableW, &drawableH);
    glUniform1f(glGetUniformLocation(program, "uHeight"), static_cast<float>(drawableH));
    glViewport(0, 0, drawableW, drawableH);

    const auto start = std::chrono::steady_clock::now();
    for (long f = 0; f < frames; ++f) {
        SDL_Event e;
        while (SDL_PollEvent(&e)) {
        }
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        glDrawArrays(GL_TRIANGLES, 0, 3);
        SDL_GL_SwapWindow(window);
    }
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    std::printf("{\"frames\": %ld, \"seconds\": %.6f}\n", frames, seconds);
    SDL_GL_DeleteContext(context);
    SDL_DestroyWindow(window);
    SDL_Quit();
    return 0;
}
