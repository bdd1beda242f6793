# Plays the scenarios of this folder against real examples, as a teacher would: no display
# (DISPLAY unset, SDL's drivers left to the replay), ZARN_REPLAY naming the scenario and
# ZARN_REPLAY_OUT a fresh folder, then reads the report and the checkpoints' pictures.
# Every time checked is the replay's virtual clock, never the machine's.
#   cmake -DBIN=<build>/bin -DHERE=<this folder> -DOUT=<scratch folder> -DCASE=<case> -P check_scenarios.cmake
# CASE is counters, prompt or refused.

# Runs PROGRAM on SCENARIO with its report in ${OUT}/NAME; sets NAME_report (the report's
# text), NAME_err (standard error) and NAME_status.
function(play name program scenario)
    set(dir ${OUT}/${name})
    file(REMOVE_RECURSE ${dir})
    file(MAKE_DIRECTORY ${dir})
    execute_process(
        COMMAND ${CMAKE_COMMAND} -E env --unset=DISPLAY --unset=WAYLAND_DISPLAY
            --unset=SDL_VIDEODRIVER --unset=SDL_AUDIODRIVER
            ZARN_REPLAY=${HERE}/${scenario} ZARN_REPLAY_OUT=${dir} ${BIN}/${program}
        WORKING_DIRECTORY ${dir}
        RESULT_VARIABLE status ERROR_VARIABLE err OUTPUT_QUIET
        TIMEOUT 60)
    set(report "")
    if(EXISTS ${dir}/rapport.txt)
        file(READ ${dir}/rapport.txt report)
    endif()
    set(${name}_report "${report}" PARENT_SCOPE)
    set(${name}_err "${err}" PARENT_SCOPE)
    set(${name}_status "${status}" PARENT_SCOPE)
endfunction()

function(expect name regex)
    if(NOT "${${name}_report}" MATCHES "${regex}")
        message(FATAL_ERROR "${name}: the report does not match « ${regex} »:\n${${name}_report}\n"
            "standard error:\n${${name}_err}")
    endif()
endfunction()

# The hash that the report of NAME gives checkpoint POINT, into VAR; each checkpoint's picture
# must be saved beside the report.
function(hash_of var name point)
    string(REPEAT "[0-9a-f]" 16 hex)
    if(NOT "${${name}_report}" MATCHES "checkpoint ${point} hachage=(${hex}) virtuel_ms=[0-9]+\n")
        message(FATAL_ERROR "${name}: no checkpoint ${point} in the report:\n${${name}_report}\n"
            "standard error:\n${${name}_err}")
    endif()
    set(${var} ${CMAKE_MATCH_1} PARENT_SCOPE)
    if(NOT EXISTS ${OUT}/${name}/${point}.png)
        message(FATAL_ERROR "${name}: no picture ${point}.png beside the report")
    endif()
    file(SIZE ${OUT}/${name}/${point}.png size)
    if(size LESS 100)
        message(FATAL_ERROR "${name}: ${point}.png holds ${size} bytes")
    endif()
endfunction()

function(same a b what)
    if(NOT "${a}" STREQUAL "${b}")
        message(FATAL_ERROR "${what}: ${a} and ${b} differ")
    endif()
endfunction()

function(differ a b what)
    if("${a}" STREQUAL "${b}")
        message(FATAL_ERROR "${what}: both are ${a}")
    endif()
endfunction()

set(end "fin : raison=")

if(CASE STREQUAL "counters")
    # a polling loop: the inputs are counted, the close request ends it
    play(two_keys medium_4_events counters.zscn)
    play(again medium_4_events counters.zscn)
    play(one_key medium_4_events counters_one_key.zscn)
    play(no_close medium_4_events counters_no_close.zscn)
    foreach(run two_keys again one_key)
        expect(${run} "${end}fin-du-programme [^\n]*verdict=identique\n$")
        hash_of(${run}_start ${run} debut)
        hash_of(${run}_counters ${run} compteurs)
    endforeach()
    same(${two_keys_start} ${again_start} "the same scenario twice, first checkpoint")
    same(${two_keys_counters} ${again_counters} "the same scenario twice, counters")
    same(${two_keys_start} ${one_key_start} "the first checkpoint, before any input")
    differ(${two_keys_counters} ${one_key_start} "the counters after the inputs and before them")
    differ(${two_keys_counters} ${one_key_counters} "two keys counted and one")
    # 500 virtual ms of grace after the last step: the idle ends at about 100 ms, the release
    # of a comes one gap after its press, and the last step is done one gap later
    expect(no_close "${end}scénario-terminé [^\n]* virtuel_ms=6[4-9][0-9] ")
elseif(CASE STREQUAL "prompt")
    # a blocking prompt, then a timed wait of two seconds
    play(zoe beginner_7_prompt prompt.zscn)
    play(zoe_plain beginner_7_prompt prompt_other_text.zscn)
    play(no_answer beginner_7_prompt prompt_no_answer.zscn)
    foreach(run zoe zoe_plain)
        expect(${run} "${end}fin-du-programme [^\n]*virtuel_ms=2[0-9][0-9][0-9] ")
        hash_of(${run}_question ${run} question)
        hash_of(${run}_answer ${run} reponse)
    endforeach()
    same(${zoe_question} ${zoe_plain_question} "the question, before any input")
    differ(${zoe_question} ${zoe_answer} "the question and the answer shown")
    differ(${zoe_answer} ${zoe_plain_answer} "Zoé and Zoe typed")
    expect(no_answer "${end}bloqué ")
    hash_of(no_answer_question no_answer question)
    same(${no_answer_question} ${zoe_question} "the question of a run that gets no answer")
elseif(CASE STREQUAL "refused")
    # a faulty scenario: one French line naming it and its fault, and nothing run
    play(version beginner_7_prompt version_2.zscn)
    play(key beginner_7_prompt unknown_key.zscn)
    foreach(run version key)
        string(REGEX MATCHALL "\n" lines "${${run}_err}")
        list(LENGTH lines count)
        if(NOT count EQUAL 1 OR EXISTS ${OUT}/${run}/question.png)
            message(FATAL_ERROR "${run}: want one line and nothing run, got:\n${${run}_err}")
        endif()
    endforeach()
    if(NOT version_err MATCHES "version_2.zscn.*ligne 1 : version de scénario inconnue « 2 » : cette bibliothèque lit la version 1")
        message(FATAL_ERROR "version: ${version_err}")
    endif()
    if(NOT key_err MATCHES "unknown_key.zscn.*ligne 4 : touche inconnue « Entrée »")
        message(FATAL_ERROR "key: ${key_err}")
    endif()
else()
    message(FATAL_ERROR "unknown CASE « ${CASE} »")
endif()
