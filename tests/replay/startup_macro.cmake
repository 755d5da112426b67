# Headless runs of the program on start-up macros: the including script runs
# the program under Qt's offscreen platform, each run in a folder made afresh
# that holds the start-up macro "vexal.log" of the given lines followed by EXIT.
#   include(startup_macro.cmake)  then  startup_macro_folder(<folder> <lines...>)
set(ENV{QT_QPA_PLATFORM} offscreen)
function(startup_macro_folder dir)
  file(REMOVE_RECURSE "${dir}")
  file(MAKE_DIRECTORY "${dir}")
  list(JOIN ARGN "\n" macro)
  file(WRITE "${dir}/vexal.log" "${macro}\nEXIT\n")
endfunction()
