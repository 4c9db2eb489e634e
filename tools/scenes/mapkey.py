"""The minimap's colours: one home for the colour of every kind of mark and for the key on the pause panel
that explains them, so that what the map shows and what the key says cannot drift apart."""

STORY = (1.0, 0.85, 0.2, 1)        # a story mission's marker
SIDE_JOB = (0.3, 0.7, 1.0, 1)      # a side mission, a fare waiting for the taxi or the ambulance
DESTINATION = (0.2, 0.95, 0.3, 1)  # where the fare or the delivery goes
HOSPITAL = (1.0, 1.0, 1.0, 1)      # where the ambulance takes its patient
ENEMY = (0.85, 0.15, 0.75, 1)      # a gang out in the street, an enemy car
PLAYER = (0.9, 0.12, 0.1, 1)       # the player's arrow (his car's while he drives)

# The key, in the order it reads.
KEY = [("Story mission", STORY), ("Side job, fare", SIDE_JOB), ("Destination", DESTINATION),
       ("Hospital", HOSPITAL), ("Enemy", ENEMY), ("You", PLAYER)]
