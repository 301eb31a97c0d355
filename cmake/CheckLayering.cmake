# Fails when a source folder includes a folder above it: lower folders never include higher
# ones (engine < base < services, state < core < ui < app; models see only the engine;
# vorn-server sees only base and the engine's core and platform). Run as: cmake -DROOT=<source dir> -P CheckLayering.cmake
set(forbidden_engine   base/ core/ state/ ui/ services/ sound/ party/ models/ server/ app/ tools/)
set(forbidden_base     core/ state/ ui/ services/ sound/ party/ models/ election/ server/ app/ tools/)
set(forbidden_services core/ state/ ui/ sound/ party/ server/ app/ tools/)
set(forbidden_models   base/ core/ state/ ui/ services/ sound/ party/ election/ campaign/ minigames/ hq/ server/ app/ tools/)
set(forbidden_state    core/ ui/ election/ services/ sound/ party/ models/ server/ app/ tools/)
set(forbidden_core     ui/ server/ app/ tools/)
set(forbidden_ui       server/ app/ tools/)
set(forbidden_server   core/ state/ ui/ services/ sound/ party/ models/ app/ tools/
                       engine/ui/ engine/render/ engine/audio/ engine/input/ engine/physics/ engine/tween/)

set(failures "")
foreach(folder engine base services models state core ui server)
  file(GLOB_RECURSE sources ${ROOT}/${folder}/*.h ${ROOT}/${folder}/*.cpp)
  foreach(source ${sources})
    file(STRINGS ${source} includes REGEX "^#include \"")
    foreach(line ${includes})
      string(REGEX REPLACE "^#include \"([^\"]*)\".*" "\\1" included "${line}")
      foreach(prefix ${forbidden_${folder}})
        string(FIND "${included}" "${prefix}" at)
        if(at EQUAL 0)
          file(RELATIVE_PATH where ${ROOT} ${source})
          string(APPEND failures "  ${where} includes ${included}\n")
        endif()
      endforeach()
    endforeach()
  endforeach()
endforeach()

if(failures)
  message(FATAL_ERROR "includes against the layering:\n${failures}")
endif()
