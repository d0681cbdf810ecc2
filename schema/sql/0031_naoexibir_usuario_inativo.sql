-- Migration: hide inactive employees in employee pickers.
ALTER TABLE configuracao2 ADD COLUMN IF NOT EXISTS naoexibir_usuario_inativo boolean DEFAULT false;
