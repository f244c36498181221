// eglprobe: asks the default EGL display for one fixed frame-buffer configuration
// and reports what the EGL library answers.

#include <EGL/egl.h>
#include <EGL/eglplatform.h>
#include <stdint.h>
#include <stdio.h>
#if !defined(_WIN32)
#include <errno.h>
#include <fcntl.h>
#include <signal.h>
#endif

// Filled in by the three EGL calls alone; zero until EGL writes them, which is how
// an unwritten version, count or configuration shows. Process-wide on purpose:
// plain globals, with external linkage, that a debugger or a symbol table finds.
// NOLINTBEGIN(misc-use-internal-linkage)
EGLDisplay display;
EGLint major;
EGLint minor;
EGLint num_config;
EGLConfig config;
// NOLINTEND(misc-use-internal-linkage)

#if !defined(_WIN32)
namespace {

// A closed standard descriptor is the lowest free one, so the EGL library's next
// file or socket would take it and receive the report. /dev/null, read-only, takes
// its place instead: writes to it still fail, and the report's check says so.
void hold_closed_standard_descriptors() {
  for (int fd = 0; fd <= 2; ++fd) {
    if (fcntl(fd, F_GETFD) == -1 && errno == EBADF) {
      // The lower ones are open, so open() hands out fd itself.
      open("/dev/null", O_RDONLY);
    }
  }
}

} // namespace
#endif

int main(int /*argc*/, char ** /*argv*/) {
#if !defined(_WIN32)
  hold_closed_standard_descriptors();
  // A reader that has gone away is a failed write like any other, reported
  // below, not a signal that ends the probe before it can say so.
  signal(SIGPIPE, SIG_IGN);
#endif

  // Attribute names and bit values are those of the Khronos EGL standard.
  // clang-format off
  static const EGLint config_attrs[] = {
      EGL_RED_SIZE,        8,
      EGL_GREEN_SIZE,      8,
      EGL_BLUE_SIZE,       8,
      EGL_SURFACE_TYPE,    EGL_PBUFFER_BIT,
      EGL_RENDERABLE_TYPE, EGL_OPENGL_ES2_BIT,
      EGL_DEPTH_SIZE,      8,
      EGL_NONE,
  };
  // clang-format on

  display = eglGetDisplay(EGL_DEFAULT_DISPLAY);
  if (display == EGL_NO_DISPLAY) {
    fprintf(stderr, "no display found\n");
    return 1;
  }

  if (eglInitialize(display, &major, &minor) == EGL_FALSE) {
    fprintf(stderr, "failed to initialize EGL\n");
    return 1;
  }
  printf("EGL: %d.%d\n", major, minor);

  if (eglChooseConfig(display, config_attrs, &config, 1, &num_config) == EGL_FALSE) {
    fprintf(stderr, "failed to choose configuration\n");
    return 1;
  }

  // Whether a configuration came back is decided on the handle, not on the count.
  if (config == nullptr) {
    printf("Could not get config for EGL display\n");
  } else {
    // Sixteen lowercase hex digits with no prefix, built by hand: C runtimes
    // render %p differently (0x or not, fill or not, case).
    char handle[17];
    uint64_t bits = reinterpret_cast<uintptr_t>(config);
    for (int i = 15; i >= 0; --i) {
      handle[i] = "0123456789abcdef"[bits & 0xfU];
      bits >>= 4U;
    }
    handle[16] = '\0';
    printf("config:%s num_config:%d\n", handle, num_config);
  }

  // Success is only claimed once the report has really reached standard output.
  if (fflush(stdout) != 0 || ferror(stdout) != 0) {
    fprintf(stderr, "failed to write output\n");
    return 1;
  }
  return 0;
}
