# eglprobe_target_defaults(<target>): what every binary of the project, the
# probe and the test stand-in alike, is built with.

function(eglprobe_target_defaults target)
  target_compile_features(${target} PRIVATE cxx_std_17)
  set_target_properties(${target} PROPERTIES CXX_EXTENSIONS OFF)
  if(MSVC)
    target_compile_options(${target} PRIVATE /W4)
  else()
    target_compile_options(${target} PRIVATE -Wall -Wextra -Wpedantic)
  endif()
  if(MINGW)
    # The GNU runtime goes inside the binary, so that it runs on a stock Windows
    # without libstdc++-6.dll, libgcc_s_seh-1.dll or libwinpthread-1.dll. No link
    # time in the header, so that two builds of one commit are the same bytes.
    target_link_options(${target} PRIVATE -static LINKER:--no-insert-timestamp)
  endif()
endfunction()
