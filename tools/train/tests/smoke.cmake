# A training run in miniature: a few hundred samples, one fit, a tiny gate, a checkpoint, then a
# second call that resumes from it with a phase of direct optimisation (no stall allowed).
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
                        --stall 0 --spsa-steps 2 --spsa-games 6
                RESULT_VARIABLE rc)
if(NOT rc EQUAL 0)
    message(FATAL_ERROR "ujo-train run --resume failed: ${rc}")
endif()
file(READ ${DIR}/state.json state)
string(JSON iteration GET "${state}" iteration)
file(STRINGS ${DIR}/metrics.csv rows)
list(LENGTH rows n)
string(JSON from GET "${state}" candidate_from)
if(NOT iteration EQUAL 2 OR n LESS 6 OR NOT from STREQUAL "spsa")
    message(FATAL_ERROR "after --resume: iteration ${iteration}, ${n} metrics lines, from ${from}")
endif()
list(GET rows -2 spsaRow)
list(GET rows -1 gateRow)
if(NOT spsaRow MATCHES ",2,spsa," OR NOT gateRow MATCHES ",2,gate-spsa,")
    message(FATAL_ERROR "no direct-optimisation phase and its gate in iteration 2: ${rows}")
endif()
# Resuming a run of another player count is refused.
execute_process(COMMAND ${TRAIN} --players 4 run --dir ${DIR} --iterations 1 --resume
                RESULT_VARIABLE rc OUTPUT_QUIET ERROR_QUIET)
if(rc EQUAL 0)
    message(FATAL_ERROR "resumed a 3-player run as 4 players")
endif()
# The run takes up imitation of the search when resumed: the next iteration's candidate is fitted
# to the data and the search's labels of its first games (played against the search player), and
# gated on deals of its own.
execute_process(COMMAND ${TRAIN} --players 3 --threads 2 run --dir ${DIR} --iterations 1 --resume
                        --imitate-games 3 --imitate-rollouts 2 --imitate-against-m --fresh-gate-seeds
                        --epochs 2
                RESULT_VARIABLE rc)
if(NOT rc EQUAL 0)
    message(FATAL_ERROR "ujo-train run --resume with imitation failed: ${rc}")
endif()
file(READ ${DIR}/state.json state)
string(JSON from GET "${state}" candidate_from)
string(JSON games GET "${state}" imitation_games)
string(JSON fresh GET "${state}" fresh_gate_seeds)
string(JSON againstM GET "${state}" imitation_against_m)
file(STRINGS ${DIR}/metrics.csv rows)
list(GET rows -1 gateRow)
file(GLOB labels ${DIR}/samples/i*.bin)
if(NOT from STREQUAL "imitate" OR NOT games EQUAL 3 OR NOT fresh OR NOT againstM
   OR NOT gateRow MATCHES ",3,gate-imitate," OR NOT labels)
    message(FATAL_ERROR "after --resume with imitation: from ${from}, ${games} games, fresh ${fresh}, "
                        "against M ${againstM}, "
                        "labels ${labels}, last row ${gateRow}")
endif()
# Choosing between the run's tables and its last candidate: both gated against the current tables
# and calibrated, and the current ones (a margin of exactly 0 against themselves) reported.
execute_process(COMMAND ${TRAIN} --players 3 --threads 2 choose --current ${DIR}/tables/current
                        --candidates ${DIR}/tables/candidate ${DIR}/tables/current --games 30
                        --calibration-seeds 9000000:9000003 --json ${DIR}/choose.json
                RESULT_VARIABLE rc OUTPUT_QUIET)
if(NOT rc EQUAL 0)
    message(FATAL_ERROR "ujo-train choose failed: ${rc}")
endif()
file(READ ${DIR}/choose.json report)
string(JSON chosen GET "${report}" chosen)
string(JSON second GET "${report}" candidates 1)
string(JSON selfMargin GET "${second}" margin)
string(JSON nets LENGTH "${second}" networks)
if(chosen STREQUAL "" OR NOT selfMargin EQUAL 0 OR NOT nets EQUAL 4)
    message(FATAL_ERROR "choose: chosen '${chosen}', current against itself ${selfMargin}, "
                        "${nets} networks calibrated")
endif()
