# A training run in miniature: a few hundred samples, one fit, a tiny gate, a checkpoint, then a
# second call that resumes from it.
file(REMOVE_RECURSE ${DIR})
execute_process(COMMAND ${TRAIN} --players 3 --threads 2 run --dir ${DIR} --iterations 1
                        --games 8 --rollouts 2 --gate-games 30 --epochs 3
                RESULT_VARIABLE rc)
if(NOT rc EQUAL 0)
    message(FATAL_ERROR "ujo-train run failed: ${rc}")
endif()
foreach(f state.json metrics.csv tables/current/p3data/nnet tables/candidate/p3data/sun3)
    if(NOT EXISTS ${DIR}/${f})
        message(FATAL_ERROR "no ${f} in the checkpoint")
    endif()
endforeach()
file(READ ${DIR}/state.json state)
string(JSON phase GET "${state}" phase)
string(JSON iteration GET "${state}" iteration)
if(NOT phase STREQUAL "gate" OR NOT iteration EQUAL 1)
    message(FATAL_ERROR "checkpoint after one iteration reads ${phase} ${iteration}")
endif()
# Resuming on another machine: the sample shards are not carried over.
file(REMOVE_RECURSE ${DIR}/samples)
execute_process(COMMAND ${TRAIN} --players 3 --threads 2 run --dir ${DIR} --iterations 1 --resume
                RESULT_VARIABLE rc)
if(NOT rc EQUAL 0)
    message(FATAL_ERROR "ujo-train run --resume failed: ${rc}")
endif()
file(READ ${DIR}/state.json state)
string(JSON iteration GET "${state}" iteration)
file(STRINGS ${DIR}/metrics.csv rows)
list(LENGTH rows n)
if(NOT iteration EQUAL 2 OR n LESS 7)
    message(FATAL_ERROR "after --resume: iteration ${iteration}, ${n} metrics lines")
endif()
# Resuming a run of another player count is refused.
execute_process(COMMAND ${TRAIN} --players 4 run --dir ${DIR} --iterations 1 --resume
                RESULT_VARIABLE rc OUTPUT_QUIET ERROR_QUIET)
if(rc EQUAL 0)
    message(FATAL_ERROR "resumed a 3-player run as 4 players")
endif()
