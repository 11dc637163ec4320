<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="fr">
<context>
    <name>MemoryImage</name>
    <message>
        <source>Memory images (*.img);;All files (*)</source>
        <translation>Images mémoire (*.img);;Tous les fichiers (*)</translation>
    </message>
    <message>
        <source>Memory Image</source>
        <translation>Image mémoire</translation>
    </message>
    <message>
        <source>The memory was not saved.</source>
        <translation>La mémoire n&apos;a pas été enregistrée.</translation>
    </message>
    <message>
        <source>Open Memory Image</source>
        <translation>Ouvrir une image mémoire</translation>
    </message>
    <message>
        <source>Save Memory Image As</source>
        <translation>Enregistrer l&apos;image mémoire sous</translation>
    </message>
    <message>
        <source>The image is opened read-only: what changes in the memory is not written to it. File &gt; Memory &gt; Save Image As... keeps it in another file.</source>
        <translation>L&apos;image est ouverte en lecture seule : ce qui change dans la mémoire n&apos;y est pas écrit. Fichier &gt; Mémoire &gt; Enregistrer l&apos;image sous... la conserve dans un autre fichier.</translation>
    </message>
    <message>
        <source>The memory image &apos;%1&apos; does not hold up: the power-on check repairs its stored results. The file as it was is kept as &apos;%2&apos;.</source>
        <translation>L&apos;image mémoire « %1 » est abîmée : la vérification à la mise sous tension répare ses résultats enregistrés. Le fichier tel qu&apos;il était est conservé sous « %2 ».</translation>
    </message>
    <message>
        <source>&apos;%1&apos; is the memory image in use already</source>
        <translation>« %1 » est déjà l&apos;image mémoire utilisée</translation>
    </message>
    <message>
        <source>&apos;%1&apos; does not exist</source>
        <translation>« %1 » n&apos;existe pas</translation>
    </message>
    <message>
        <source>Open the other image anyway?</source>
        <translation>Ouvrir l&apos;autre image quand même ?</translation>
    </message>
    <message>
        <source>Open Demonstration</source>
        <translation>Ouvrir la démonstration</translation>
    </message>
    <message>
        <source>The demonstration image is not installed (share/zolmar-demo/demo-memory.img beside the program).</source>
        <translation>L&apos;image de démonstration n&apos;est pas installée (share/zolmar-demo/demo-memory.img à côté du programme).</translation>
    </message>
    <message>
        <source>The instrument&apos;s memory is replaced by the demonstration&apos;s: four stored results and three stored setups. It is kept in no image; File &gt; Memory &gt; Save Image As... keeps it.

Continue?</source>
        <translation>La mémoire de l&apos;appareil est remplacée par celle de la démonstration : quatre résultats et trois configurations enregistrés. Elle n&apos;est conservée dans aucune image ; Fichier &gt; Mémoire &gt; Enregistrer l&apos;image sous... la conserve.

Continuer ?</translation>
    </message>
    <message>
        <source>Open the demonstration anyway?</source>
        <translation>Ouvrir la démonstration quand même ?</translation>
    </message>
    <message>
        <source>memory image &apos;%1&apos; is in use by %2</source>
        <translation>l&apos;image mémoire « %1 » est utilisée par %2</translation>
    </message>
    <message>
        <source>Clear Memory</source>
        <translation>Effacer la mémoire</translation>
    </message>
    <message>
        <source>All settings, stored setups and stored results will be lost.

Continue?</source>
        <translation>Tous les réglages, configurations et résultats enregistrés seront perdus.

Continuer ?</translation>
    </message>
    <message>
        <source>The program tries again while it runs and when it ends.</source>
        <translation>Le programme réessaie pendant qu&apos;il tourne et à la fin.</translation>
    </message>
    <message>
        <source>(read-only)</source>
        <translation>(lecture seule)</translation>
    </message>
    <message>
        <source>M&amp;emory</source>
        <translation>&amp;Mémoire</translation>
    </message>
    <message>
        <source>&amp;Open Image...</source>
        <translation>&amp;Ouvrir une image...</translation>
    </message>
    <message>
        <source>Save Image &amp;As...</source>
        <translation>Enregistrer l&apos;image &amp;sous...</translation>
    </message>
    <message>
        <source>Open &amp;Demonstration</source>
        <translation>Ouvrir la &amp;démonstration</translation>
    </message>
    <message>
        <source>&amp;Clear</source>
        <translation>&amp;Effacer</translation>
    </message>
    <message>
        <source>The instrument starts with an empty memory.</source>
        <translation>L&apos;appareil démarre avec une mémoire vide.</translation>
    </message>
    <message>
        <source>Exit anyway?</source>
        <translation>Quitter quand même ?</translation>
    </message>
</context>
<context>
    <name>Movie</name>
    <message>
        <source>Play Movie</source>
        <translation>Lire le film</translation>
    </message>
    <message>
        <source>Record Movie</source>
        <translation>Enregistrer un film</translation>
    </message>
    <message>
        <source>Delete Movie</source>
        <translation>Supprimer le film</translation>
    </message>
    <message>
        <source>Movie Recording</source>
        <translation>Enregistrement du film</translation>
    </message>
    <message>
        <source>Delete existing movie?</source>
        <translation>Supprimer le film existant ?</translation>
    </message>
    <message>
        <source>Movie not found</source>
        <translation>Film introuvable</translation>
    </message>
    <message>
        <source>Cannot read the movie file</source>
        <translation>Impossible de lire le fichier du film</translation>
    </message>
    <message>
        <source>Cannot play the movie file</source>
        <translation>Impossible de lire ce film</translation>
    </message>
    <message>
        <source>Cannot delete the movie file</source>
        <translation>Impossible de supprimer le fichier du film</translation>
    </message>
    <message>
        <source>Cannot record: cannot write the movie file</source>
        <translation>Enregistrement impossible : impossible d&apos;écrire le fichier du film</translation>
    </message>
    <message>
        <source>Recording stopped: cannot write the movie file</source>
        <translation>Enregistrement arrêté : impossible d&apos;écrire le fichier du film</translation>
    </message>
</context>
<context>
    <name>PcKey</name>
    <message>
        <source>Backspace</source>
        <translation>Retour arrière</translation>
    </message>
    <message>
        <source>Up</source>
        <translation>Flèche haut</translation>
    </message>
    <message>
        <source>Down</source>
        <translation>Flèche bas</translation>
    </message>
    <message>
        <source>Left</source>
        <translation>Flèche gauche</translation>
    </message>
    <message>
        <source>Right</source>
        <translation>Flèche droite</translation>
    </message>
    <message>
        <source>Enter</source>
        <translation>Entrée</translation>
    </message>
    <message>
        <source>Esc</source>
        <translation>Échap</translation>
    </message>
</context>
<context>
    <name>Ui</name>
    <message>
        <source>Demo Display</source>
        <translation>Écran de démonstration</translation>
    </message>
    <message>
        <source>About</source>
        <translation>À propos</translation>
    </message>
    <message>
        <source>LCD, 320 x 240 (*.png)</source>
        <translation>LCD, 320 x 240 (*.png)</translation>
    </message>
    <message>
        <source>Demo Display, 640 x 480 (*.png)</source>
        <translation>Écran de démonstration, 640 x 480 (*.png)</translation>
    </message>
    <message>
        <source>Save Screenshot</source>
        <translation>Enregistrer une capture d&apos;écran</translation>
    </message>
    <message>
        <source>The screenshot could not be written: %1.</source>
        <translation>La capture d&apos;écran n&apos;a pas pu être écrite : %1.</translation>
    </message>
    <message>
        <source>Keyboard</source>
        <translation>Clavier</translation>
    </message>
    <message>
        <source>Key</source>
        <translation>Touche</translation>
    </message>
    <message>
        <source>PC keys</source>
        <translation>Touches du PC</translation>
    </message>
    <message>
        <source>Digits work on both keyboards.</source>
        <translation>Les chiffres marchent sur les deux claviers.</translation>
    </message>
    <message>
        <source>&amp;File</source>
        <translation>&amp;Fichier</translation>
    </message>
    <message>
        <source>&amp;Display</source>
        <translation>É&amp;cran de démonstration</translation>
    </message>
    <message>
        <source>&amp;Movie</source>
        <translation>F&amp;ilm</translation>
    </message>
    <message>
        <source>&amp;Play</source>
        <translation>&amp;Lire</translation>
    </message>
    <message>
        <source>&amp;Record</source>
        <translation>&amp;Enregistrer</translation>
    </message>
    <message>
        <source>&amp;Delete</source>
        <translation>&amp;Supprimer</translation>
    </message>
    <message>
        <source>&amp;Open Movie...</source>
        <translation>&amp;Ouvrir un film...</translation>
    </message>
    <message>
        <source>Save Recording &amp;As...</source>
        <translation>Enregistrer la séquence s&amp;ous...</translation>
    </message>
    <message>
        <source>A&amp;ttract Mode</source>
        <translation>Mode &amp;attraction</translation>
    </message>
    <message>
        <source>Open &amp;Recent</source>
        <translation>Ouvrir un fichier &amp;récent</translation>
    </message>
    <message>
        <source>Save &amp;Screenshot...</source>
        <translation>Enregistrer une capture d&apos;é&amp;cran...</translation>
    </message>
    <message>
        <source>E&amp;xit</source>
        <translation>&amp;Quitter</translation>
    </message>
    <message>
        <source>&amp;View</source>
        <translation>&amp;Affichage</translation>
    </message>
    <message>
        <source>Zoom &amp;%1x</source>
        <translation>Zoom &amp;%1x</translation>
    </message>
    <message>
        <source>Demo Display 2x</source>
        <translation>Écran de démonstration 2x</translation>
    </message>
    <message>
        <source>Demo Display 3x</source>
        <translation>Écran de démonstration 3x</translation>
    </message>
    <message>
        <source>Demo Display &amp;Full Screen</source>
        <translation>Écran de démonstration &amp;plein écran</translation>
    </message>
    <message>
        <source>Demo Display Full Screen &amp;On or Off</source>
        <translation>Écran de démonstration plein écran &amp;oui/non</translation>
    </message>
    <message>
        <source>Demo Display on &amp;Screen</source>
        <translation>Écran de démonstration sur l&apos;é&amp;cran</translation>
    </message>
    <message>
        <source>&amp;Copy</source>
        <translation>&amp;Copier</translation>
    </message>
    <message>
        <source>&amp;Help</source>
        <translation>&amp;Aide</translation>
    </message>
    <message>
        <source>&amp;Keyboard</source>
        <translation>&amp;Clavier</translation>
    </message>
    <message>
        <source>&amp;About</source>
        <translation>À &amp;propos</translation>
    </message>
    <message>
        <source>%1 (PC: %2)</source>
        <translation>%1 (PC : %2)</translation>
    </message>
    <message>
        <source>Movies (*.dat);;All files (*)</source>
        <translation>Films (*.dat);;Tous les fichiers (*)</translation>
    </message>
    <message>
        <source>A recording is running: stop it with File &gt; Movie &gt; Record first.</source>
        <translation>Un enregistrement est en cours : arrêtez-le d&apos;abord par Fichier &gt; Film &gt; Enregistrer.</translation>
    </message>
    <message>
        <source>Cannot play &apos;%1&apos;: %2.</source>
        <translation>Impossible de lire « %1 » : %2.</translation>
    </message>
    <message>
        <source>Open Movie</source>
        <translation>Ouvrir un film</translation>
    </message>
    <message>
        <source>Save Recording As</source>
        <translation>Enregistrer la séquence sous</translation>
    </message>
    <message>
        <source>There is no recording to save: %1.</source>
        <translation>Il n&apos;y a pas de séquence à enregistrer : %1.</translation>
    </message>
    <message>
        <source>The recording could not be saved: %1.</source>
        <translation>La séquence n&apos;a pas pu être enregistrée : %1.</translation>
    </message>
    <message>
        <source>Open Recent</source>
        <translation>Fichiers récents</translation>
    </message>
    <message>
        <source>&apos;%1&apos; is no longer there.</source>
        <translation>« %1 » n&apos;existe plus.</translation>
    </message>
    <message>
        <source>&amp;Clear Menu</source>
        <translation>&amp;Vider le menu</translation>
    </message>
    <message>
        <source>Screen &amp;%1 (%2 x %3)</source>
        <translation>Écran &amp;%1 (%2 x %3)</translation>
    </message>
    <message>
        <source>Open Memory Image</source>
        <translation>Ouvrir une image mémoire</translation>
    </message>
    <message>
        <source>Replace the instrument&apos;s memory with the memory image &apos;%1&apos;?

The memory in use is written to its own image first, if it has one.</source>
        <translation>Remplacer la mémoire de l&apos;appareil par l&apos;image mémoire « %1 » ?

La mémoire utilisée est d&apos;abord écrite dans sa propre image, si elle en a une.</translation>
    </message>
    <message>
        <source>Play Movie</source>
        <translation>Lire le film</translation>
    </message>
    <message>
        <source>Time Domain Reflectometer</source>
        <translation>Réflectomètre temporel</translation>
    </message>
    <message>
        <source>Demo program</source>
        <translation>Programme de démonstration</translation>
    </message>
    <message>
        <source>Version: %1</source>
        <translation>Version : %1</translation>
    </message>
    <message>
        <source>A&amp;ttract Mode (after %1 s)</source>
        <translation>Mode &amp;attraction (après %1 s)</translation>
    </message>
</context>
</TS>
