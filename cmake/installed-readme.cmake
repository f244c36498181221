# The README as it is installed, to be read with a pager where the package puts
# it: without the test marks, which only the suite reads, and with each link to
# a file that is not installed given as text that names what is: the copyright
# and changelog files beside it, or the source for what only the source holds.
# A link to anything else stops the build, so that none slips through.
#   cmake -DIN=<README.md> -DOUT=<file> -P installed-readme.cmake

cmake_minimum_required(VERSION 3.18)

file(READ "${IN}" text)
# A mark is a line of its own: <!-- test: ... -->.
string(REGEX REPLACE "(^|\n)[ ]*<!-- test:[^\n]*-->\n" "\\1" text "${text}")

set(out "")
while(text MATCHES "\\[([^]\n]*)\\]\\(([^)\n]*)\\)")
  set(link "${CMAKE_MATCH_0}")
  set(label "${CMAKE_MATCH_1}")
  set(target "${CMAKE_MATCH_2}")
  if(target MATCHES "^#")
    set(as "${label}")
  elseif(target STREQUAL "LICENSE")
    set(as "the `copyright` file beside this one")
  elseif(target STREQUAL "CHANGELOG.md")
    set(as "the changelog beside this one")
  elseif(target MATCHES "^(CONTRIBUTING\\.md|doc/[^/]+\\.md)$")
    set(as "`${target}` in eglprobe's source")
  else()
    message(FATAL_ERROR "${IN} links to ${target}, which is not installed: name what stands for it in ${CMAKE_CURRENT_LIST_FILE}")
  endif()
  string(FIND "${text}" "${link}" at)
  string(SUBSTRING "${text}" 0 ${at} before)
  string(LENGTH "${link}" length)
  math(EXPR rest "${at} + ${length}")
  string(SUBSTRING "${text}" ${rest} -1 text)
  string(APPEND out "${before}${as}")
endwhile()
string(APPEND out "${text}")
if(out MATCHES "<!--")
  message(FATAL_ERROR "${IN} holds a comment that is not a test mark of its own line")
endif()
file(WRITE "${OUT}" "${out}")
