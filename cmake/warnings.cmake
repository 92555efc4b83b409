# Warnings for our own targets only; third-party headers are included as system headers.
function(arpg_warnings target)
  target_compile_options(${target} PRIVATE -Wall -Wextra -Wpedantic $<$<CXX_COMPILER_ID:GNU>:-Wshadow=local>
    -Wnon-virtual-dtor -Wno-unused-parameter -Wno-missing-field-initializers)
endfunction()
