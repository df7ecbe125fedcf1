# Runs the built runner as a player would (cmake -P, with RUNNER, WORK and SCRIPT, the main road's
# script, set): bad arguments stop it before anything plays, with exit code 2 and the reason on
# standard error; a short run with a tiny fixed step still plays and exits 0; a run of the game's
# boot that ends before the road's end exits 3 naming the stage; a road walked to its end through
# errors exits 4.

file(REMOVE_RECURSE "${WORK}")
file(MAKE_DIRECTORY "${WORK}/save")
set(failures "")

# expect(<exit code> <fragment> <stdout|stderr> <arguments...>)
function(expect code fragment stream)
    execute_process(COMMAND "${RUNNER}" ${ARGN}
        WORKING_DIRECTORY "${WORK}"
        RESULT_VARIABLE result OUTPUT_VARIABLE out ERROR_VARIABLE err
        TIMEOUT 60)
    if(stream STREQUAL "stderr")
        set(text "${err}")
    else()
        set(text "${out}")
    endif()
    string(FIND "${text}" "${fragment}" found)
    if(NOT result STREQUAL "${code}" OR found EQUAL -1)
        string(JOIN " " command ${ARGN})
        list(APPEND failures "veyran ${command}: exit ${result} (want ${code}), ${stream} lacks '${fragment}':\n${out}${err}")
        set(failures "${failures}" PARENT_SCOPE)
    endif()
endfunction()

expect(2 "error: --seconds \"1e10\" at --delta 0.0166667 comes to 6e+11 frames" stderr
    --seconds 1e10 --save-folder save)
expect(2 "error: --delta \"nan\" is not a finite number" stderr --delta nan --save-folder save)
expect(2 "the input script is a folder, not a file" stderr --input-script save --save-folder save)
expect(0 "a frame may run at most 100 fixed steps" stdout --frames 3 --fixed-delta 1e-9 --save-folder save
    --scene Sandbox)
expect(0 "Played 3 frames" stdout --frames 3 --fixed-delta 1e-9 --save-folder save --scene Sandbox)
# Booted as the game boots, a run too short for the road says where it stopped.
expect(3 "error: the road was not completed: it stopped at stage 1 of 17, \"splash screens\"" stderr
    --frames 3 --save-folder save)
expect(3 "Road summary: scenes visited: " stdout --frames 3 --save-folder save)

# Saves that do not land are no saves: with the store's folder a plain file, the road stops at the
# save, and the summary counts no file written.
file(MAKE_DIRECTORY "${WORK}/no-store")
file(WRITE "${WORK}/no-store/Save" "not a folder")
expect(3 "error: the road was not completed: it stopped at stage 12 of 17, \"the save\"" stderr
    --input-script "${SCRIPT}" --save-folder no-store)
expect(3 "Road summary: saves written: 0 chunk files (" stdout --input-script "${SCRIPT}" --save-folder no-store)

# A save file too large to read is kept and logged as an error at every read and write of its key;
# the road is walked to its end all the same, and that is no pass.
file(MAKE_DIRECTORY "${WORK}/oversized/Save")
execute_process(COMMAND truncate -s 17M "${WORK}/oversized/Save/saving.slot1.sessions.sav" RESULT_VARIABLE made)
if(NOT made STREQUAL "0")
    list(APPEND failures "truncate could not make the oversized save file")
endif()
expect(4 "error: the road was completed, but " stderr --input-script "${SCRIPT}" --save-folder oversized)
expect(4 "Road summary: completed, all 17 stages" stdout --input-script "${SCRIPT}" --save-folder oversized)

# An input script that is not a regular file is refused before anything plays, in one line: a named
# pipe nobody writes is not waited on, a device not read for ever.
execute_process(COMMAND mkfifo "${WORK}/pipe.input" RESULT_VARIABLE made)
if(NOT made STREQUAL "0")
    list(APPEND failures "mkfifo could not make the named pipe")
endif()
foreach(script IN ITEMS "${WORK}/pipe.input" /dev/zero)
    execute_process(COMMAND "${RUNNER}" --input-script "${script}" --save-folder save
        WORKING_DIRECTORY "${WORK}" RESULT_VARIABLE result ERROR_VARIABLE err TIMEOUT 20)
    if(NOT result STREQUAL "2" OR NOT err MATCHES "^error: [^\n]*: the input script is a [a-z ]*, not a regular file\n$")
        list(APPEND failures "veyran --input-script ${script}: exit ${result} (want 2 and one line), stderr: ${err}")
    endif()
endforeach()

# A NUL byte in a bad line is shown, not cut at; a leading byte-order mark is skipped.
execute_process(COMMAND printf "at 1 press key A\\000B\\n" OUTPUT_FILE "${WORK}/nul.input")
expect(2 "nul.input:1: unknown key \"A\\x00B\": \"at 1 press key A\\x00B\"\n" stderr
    --input-script nul.input --save-folder save)
execute_process(COMMAND printf "\\357\\273\\277at 0 press key W\\n" OUTPUT_FILE "${WORK}/bom.input")
expect(0 "Input script \"bom.input\": 1 timed lines" stdout --input-script bom.input --save-folder save
    --scene Sandbox --frames 3)

# An empty argument does not survive a CMake list, so this one is spelled out.
execute_process(COMMAND "${RUNNER}" --save-folder ""
    WORKING_DIRECTORY "${WORK}" RESULT_VARIABLE result ERROR_VARIABLE err TIMEOUT 60)
if(NOT result STREQUAL "2" OR NOT err STREQUAL "error: --save-folder \"\" is empty (name a folder)\n")
    list(APPEND failures "veyran --save-folder \"\": exit ${result} (want 2), stderr: ${err}")
endif()

if(failures)
    string(JOIN "\n" report ${failures})
    message(FATAL_ERROR "${report}")
endif()
