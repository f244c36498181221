# eglprobe_write(<path> <content>): writes a file only when its content
# changes, so that configuring again, as cpack's install step may, never
# truncates a file that cpack or a running test is reading.

function(eglprobe_write path content)
  file(WRITE "${path}.new" "${content}")
  file(COPY_FILE "${path}.new" "${path}" ONLY_IF_DIFFERENT)
  file(REMOVE "${path}.new")
endfunction()
