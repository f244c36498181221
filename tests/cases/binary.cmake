# The executable itself (label binary): what it links or imports (built
# against Mesa's own libEGL, what it then loads), what it holds (the five
# variables; on Windows the version resource), how it was hardened, and what
# `cmake --install` puts where.

if(WIN32)
  # MinGW-w64 links the system's msvcrt.dll, MSVC the UCRT.
  if(MINGW)
    set(crt msvcrt.dll)
  else()
    set(crt ucrtbase.dll)
  endif()
  add_labelled_test(binary.imports
    COMMAND sh "${checks}/check-pe.sh" imports --objdump "${OBJDUMP}" --def "${egl_def_file}"
            --crt ${crt} "$<TARGET_FILE:eglprobe>")
  # Making the import library again, with TMPDIR an empty folder, leaves it
  # empty (GNU dlltool leaves files in TMPDIR). Alone: while it is made again,
  # another test's build (cpack's) would make it too.
  set(tmp "${CMAKE_CURRENT_BINARY_DIR}/import-library-tmpdir")
  add_labelled_test(binary.import-library-tmpdir
    COMMAND sh -c [[rm -rf "$1" && mkdir "$1" && rm -f "$2" &&
      TMPDIR=$1 "$3" --build "$4" --target egl-import-library >/dev/null &&
      [ -f "$2" ] && ! ls -A "$1" | sed 's/^/left in TMPDIR: /' | grep .]]
      sh "${tmp}" "$<TARGET_LINKER_FILE:EGL::EGL>" "${CMAKE_COMMAND}" "${PROJECT_BINARY_DIR}")
  set_tests_properties(binary.import-library-tmpdir PROPERTIES RUN_SERIAL ON)
  add_labelled_test(binary.version
    COMMAND sh "${checks}/check-pe.sh" version --windres "${WINDRES}" --version "${PROJECT_VERSION}"
            "$<TARGET_FILE:eglprobe>")
endif()

if(CMAKE_SYSTEM_NAME STREQUAL "Linux" AND NOT EGLPROBE_SANITIZE)
  add_labelled_test(binary.linkage
    COMMAND sh "${checks}/check-elf.sh" linkage --readelf "${READELF}" --def "${egl_def_file}"
            "$<TARGET_FILE:eglprobe>")
  add_labelled_test(binary.globals
    COMMAND sh "${checks}/check-elf.sh" globals --readelf "${READELF}" "$<TARGET_FILE:eglprobe>")
endif()
# Built against Mesa's own libEGL: run with Mesa's folder first on the
# loader's path, the probe loads Mesa's libEGL.so.1 and, through its RUNPATH,
# the rest of Mesa's own, and nothing of glvnd's.
if(EGLPROBE_MESA_OWN)
  add_labelled_test(binary.mesa-own-loads
    COMMAND sh "${checks}/check-elf.sh" loads --libdir "${EGLPROBE_MESA_OWN}/prefix/lib" "$<TARGET_FILE:eglprobe>")
endif()

if(hardened)
  add_labelled_test(binary.hardening
    COMMAND sh "${checks}/check-elf.sh" hardening --readelf "${READELF}"
            --compile-commands "${compile_commands}" --fortified ${fortified}
            "$<TARGET_FILE:eglprobe>")
endif()

add_labelled_test(binary.install
  COMMAND ${CMAKE_COMMAND} "-DBUILD=${PROJECT_BINARY_DIR}" -DCONFIG=$<CONFIG>
          "-DPREFIX=${CMAKE_CURRENT_BINARY_DIR}/install" "-DPROBE=$<TARGET_FILE:eglprobe>"
          "-DINSTALLED_FILES=${installed_files}" -P "${checks}/check-install.cmake")
