# Plays the main road twice with the built runner (cmake -P, with RUNNER, WORK and SCRIPT set), on
# the same fresh save folder, the first run's saves moved aside before the second: the two logs and
# the two sets of save files must be identical byte for byte, and the road completed both times.
# Anything in them taken from the clock or from an address would show here.

file(REMOVE_RECURSE "${WORK}")
file(MAKE_DIRECTORY "${WORK}")
set(failures "")

foreach(run IN ITEMS first second)
    execute_process(COMMAND "${RUNNER}" --input-script "${SCRIPT}" --save-folder save
        WORKING_DIRECTORY "${WORK}"
        RESULT_VARIABLE result OUTPUT_VARIABLE out_${run} ERROR_VARIABLE err
        TIMEOUT 120)
    if(NOT result STREQUAL "0")
        list(APPEND failures "the ${run} run exited ${result} (want 0): ${err}")
    endif()
    file(RENAME "${WORK}/save" "${WORK}/${run}")
endforeach()

if(NOT out_first STREQUAL out_second)
    file(WRITE "${WORK}/first.log" "${out_first}")
    file(WRITE "${WORK}/second.log" "${out_second}")
    list(APPEND failures "the two logs differ: compare ${WORK}/first.log and ${WORK}/second.log")
endif()

file(GLOB_RECURSE first_files RELATIVE "${WORK}/first" "${WORK}/first/*")
file(GLOB_RECURSE second_files RELATIVE "${WORK}/second" "${WORK}/second/*")
list(SORT first_files)
list(SORT second_files)
if(NOT first_files STREQUAL second_files)
    list(APPEND failures "the save folders hold different files: [${first_files}] and [${second_files}]")
elseif(NOT first_files)
    list(APPEND failures "the road wrote no save file")
else()
    foreach(name IN LISTS first_files)
        file(SHA256 "${WORK}/first/${name}" first_hash)
        file(SHA256 "${WORK}/second/${name}" second_hash)
        if(NOT first_hash STREQUAL second_hash)
            list(APPEND failures "the save file ${name} differs between the runs")
        endif()
    endforeach()
endif()

if(failures)
    string(JOIN "\n" report ${failures})
    message(FATAL_ERROR "${report}")
endif()
