// The stand-in libEGL, for eglprobe's tests only. It exports the three calls the
// probe makes, answers as the test chooses through STANDIN_* environment
// variables of its own (the probe reads none; standin.cmake beside this file
// lists them), and appends every call it receives, with its
// arguments, to the record file STANDIN_RECORD names. Without that file it
// refuses to answer, so a run that did not go through this library cannot pass.
// It is strict: a malformed setting, a handle wider than this machine's
// pointers, a result wider than 32 bits, or input a correct caller never sends
// (a null out-pointer, an unterminated attribute list) aborts: nothing is cut
// down to fit.

#include <EGL/egl.h>
#include <EGL/eglplatform.h>
#include <errno.h>
#include <stdint.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

namespace {

// STANDIN_HOLD's file. Never closed: the process's end closes it, as it would a
// display connection.
FILE *held;

[[noreturn]] void fail(const char *what, const char *detail) {
  fprintf(stderr, "standin EGL: %s%s\n", what, detail);
  abort();
}

const char *setting(const char *name, const char *fallback) {
  const char *value = getenv(name);
  return value != nullptr ? value : fallback;
}

bool is_none(const char *value) {
  return strcmp(value, "none") == 0;
}

unsigned long long parse_unsigned(const char *name, const char *text) {
  char *end = nullptr;
  errno = 0;
  const unsigned long long value = strtoull(text, &end, 0);
  if (errno != 0 || end == text || *end != '\0' || text[0] == '-') {
    fail("bad number in ", name);
  }
  return value;
}

// Parses one signed 32-bit decimal at *text and moves *text past it.
EGLint parse_int32(const char *name, const char **text) {
  char *end = nullptr;
  errno = 0;
  const long long value = strtoll(*text, &end, 10);
  if (errno != 0 || end == *text || value < INT32_MIN || value > INT32_MAX) {
    fail("bad 32-bit number in ", name);
  }
  *text = end;
  return static_cast<EGLint>(value);
}

EGLint setting_int32(const char *name, const char *text) {
  const EGLint value = parse_int32(name, &text);
  if (*text != '\0') {
    fail("bad 32-bit number in ", name);
  }
  return value;
}

EGLBoolean setting_result(const char *name) {
  const unsigned long long value = parse_unsigned(name, setting(name, "1"));
  if (value > UINT32_MAX) {
    fail("result out of range in ", name);
  }
  return static_cast<EGLBoolean>(value);
}

void *to_handle(const char *name, const char *text) {
  const unsigned long long value = parse_unsigned(name, text);
  if (value > UINTPTR_MAX) {
    fail("handle wider than a pointer in ", name);
  }
  // Handles are whatever number the test chose, not addresses.
  // NOLINTNEXTLINE(performance-no-int-to-ptr)
  return reinterpret_cast<void *>(static_cast<uintptr_t>(value));
}

unsigned long long bits(const void *pointer) {
  return reinterpret_cast<uintptr_t>(pointer);
}

const char *presence(const void *pointer) {
  return pointer != nullptr ? "ptr" : "null";
}

FILE *open_record() {
  const char *path = getenv("STANDIN_RECORD");
  if (path == nullptr || path[0] == '\0') {
    fail("STANDIN_RECORD is not set: this is the test stand-in, not a real libEGL", "");
  }
  FILE *record = fopen(path, "ab");
  if (record == nullptr) {
    fail("cannot open the record file ", path);
  }
  return record;
}

void close_record(FILE *record) {
  if (fclose(record) != 0) {
    fail("cannot write the record file", "");
  }
}

} // namespace

EGLDisplay EGLAPIENTRY eglGetDisplay(EGLNativeDisplayType display_id) {
  FILE *record = open_record();
  fprintf(record, "eglGetDisplay(0x%llx)\n", bits(display_id));
  close_record(record);
  const char *stdout_mode = getenv("STANDIN_STDOUT");
  if (stdout_mode != nullptr) {
    if (strcmp(stdout_mode, "unbuffered") != 0) {
      fail("STANDIN_STDOUT is not \"unbuffered\"", "");
    }
    // The stand-in shares the caller's C runtime, and so its stdout.
    if (setvbuf(stdout, nullptr, _IONBF, 0) != 0) {
      fail("cannot make stdout unbuffered", "");
    }
  }
  return to_handle("STANDIN_DISPLAY", setting("STANDIN_DISPLAY", "0x1"));
}

EGLBoolean EGLAPIENTRY eglInitialize(EGLDisplay dpy, EGLint *major, EGLint *minor) {
  FILE *record = open_record();
  fprintf(record, "eglInitialize(0x%llx, %s, %s)\n", bits(dpy), presence(major), presence(minor));
  close_record(record);
  if (major == nullptr || minor == nullptr) {
    fail("eglInitialize: null version pointer", "");
  }
  const char *hold = getenv("STANDIN_HOLD");
  if (hold != nullptr) {
    held = fopen(hold, "ab");
    if (held == nullptr) {
      fail("cannot open the file to hold ", hold);
    }
  }

  const char *version = setting("STANDIN_VERSION", "1.5");
  if (!is_none(version)) {
    const EGLint major_value = parse_int32("STANDIN_VERSION", &version);
    if (*version != '.') {
      fail("STANDIN_VERSION is not MAJOR.MINOR", "");
    }
    ++version;
    const EGLint minor_value = setting_int32("STANDIN_VERSION", version);
    *major = major_value;
    *minor = minor_value;
  }
  return setting_result("STANDIN_INITIALIZE");
}

EGLBoolean EGLAPIENTRY eglChooseConfig(EGLDisplay dpy, const EGLint *attrib_list,
                                       EGLConfig *configs, EGLint config_size, EGLint *num_config) {
  FILE *record = open_record();
  fprintf(record, "eglChooseConfig(0x%llx, ", bits(dpy));
  if (attrib_list == nullptr) {
    fprintf(record, "null");
  } else {
    // Names in hex, values in decimal, as a C table would spell them.
    const int longest = 64;
    fprintf(record, "{");
    for (int i = 0;; i += 2) {
      if (i >= longest) {
        close_record(record);
        fail("eglChooseConfig: attribute list not terminated by EGL_NONE", "");
      }
      if (attrib_list[i] == EGL_NONE) {
        fprintf(record, "0x%x}", static_cast<unsigned>(attrib_list[i]));
        break;
      }
      fprintf(record, "0x%x, %d, ", static_cast<unsigned>(attrib_list[i]), attrib_list[i + 1]);
    }
  }
  fprintf(record, ", %s, %d, %s)\n", presence(static_cast<const void *>(configs)), config_size,
          presence(num_config));
  close_record(record);
  if (configs == nullptr || config_size < 1 || num_config == nullptr) {
    fail("eglChooseConfig: no room for the result", "");
  }

  const char *handle = setting("STANDIN_CONFIG", "0x2");
  if (!is_none(handle)) {
    configs[0] = to_handle("STANDIN_CONFIG", handle);
  }
  const char *count = setting("STANDIN_NUM_CONFIG", "1");
  if (!is_none(count)) {
    *num_config = setting_int32("STANDIN_NUM_CONFIG", count);
  }
  return setting_result("STANDIN_CHOOSE");
}
