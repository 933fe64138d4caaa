# The strict warning set applies to our own targets only; third-party headers come in
# through imported targets, which CMake marks as SYSTEM includes.
set(HG_WARNINGS
  -Wall -Wextra -Wpedantic -Wshadow -Wconversion -Wsign-conversion -Wold-style-cast
  -Wnon-virtual-dtor -Woverloaded-virtual -Wnull-dereference -Wdouble-promotion
  -Wformat=2 -Wimplicit-fallthrough)

function(hg_strict target)
  target_compile_options(${target} PRIVATE ${HG_WARNINGS})
  if(HG_WERROR)
    target_compile_options(${target} PRIVATE -Werror)
  endif()
endfunction()
